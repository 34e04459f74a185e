# vok_version.h: PROJECT_VERSION, the git commit of the source at configure
# time ("unknown" outside a git checkout) and the one version string every
# release file carries (VOK_VERSION_STRING, also set here for the package
# and the Windows resources): PROJECT_VERSION alone outside git, else
# PROJECT_VERSION+gitYYYYMMDD.COMMIT with the commit's date (UTC), which a
# package manager orders as it should. In the build's generated/ folder,
# which every target has on its include path.
find_package(Git QUIET)
set(VOK_COMMIT unknown)
set(VOK_VERSION_STRING ${PROJECT_VERSION})
if(GIT_FOUND)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${GIT_EXECUTABLE} log -1 --format=%h%n%cd --abbrev=12
                          --date=format-local:%Y%m%d
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE commit_result ERROR_QUIET)
  if(commit_result EQUAL 0 AND commit MATCHES "^([0-9a-f]+)\n([0-9]+)$")
    set(VOK_COMMIT ${CMAKE_MATCH_1})
    set(VOK_VERSION_STRING ${PROJECT_VERSION}+git${CMAKE_MATCH_2}.${VOK_COMMIT})
  endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vok_version.h.in
               ${PROJECT_BINARY_DIR}/generated/vok_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
