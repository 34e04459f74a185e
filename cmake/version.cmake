# vok_version.h: the git commit of the source at configure time ("unknown"
# outside a git checkout) and the one version string every release file
# carries, VOK_VERSION_STRING: PROJECT_VERSION alone outside git, else
# PROJECT_VERSION+gitYYYYMMDD.COMMIT with the commit's date (UTC), which a
# package manager orders as it should. In the build's generated/ folder,
# which every target has on its include path. Also set here for the
# package, the Windows resources and the page: VOK_COMMIT_DATE
# (YYYY-MM-DD), VOK_COMMIT_RFC2822 and VOK_COMMIT_EPOCH (seconds since
# 1970): the commit's time, which dates the package's changelog, metainfo
# and man page and every file of the release (outside git, the time of the
# configure).
find_package(Git QUIET)
set(VOK_COMMIT unknown)
set(VOK_VERSION_STRING ${PROJECT_VERSION})
string(TIMESTAMP VOK_COMMIT_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VOK_COMMIT_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP VOK_COMMIT_EPOCH "%s" UTC)
if(GIT_FOUND)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C ${GIT_EXECUTABLE} log -1
                          --format=%h%n%cd%n%ct --abbrev=12
                          "--date=format-local:%Y-%m-%d%n%a, %d %b %Y %H:%M:%S +0000"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE commit_result ERROR_QUIET)
  if(commit_result EQUAL 0 AND
     commit MATCHES "^([0-9a-f]+)\n(([0-9]+)-([0-9]+)-([0-9]+))\n([^\n]+)\n([0-9]+)$")
    set(VOK_COMMIT ${CMAKE_MATCH_1})
    set(VOK_COMMIT_DATE ${CMAKE_MATCH_2})
    set(VOK_COMMIT_RFC2822 ${CMAKE_MATCH_6})
    set(VOK_COMMIT_EPOCH ${CMAKE_MATCH_7})
    set(VOK_VERSION_STRING
        ${PROJECT_VERSION}+git${CMAKE_MATCH_3}${CMAKE_MATCH_4}${CMAKE_MATCH_5}.${VOK_COMMIT})
  endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vok_version.h.in
               ${PROJECT_BINARY_DIR}/generated/vok_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
