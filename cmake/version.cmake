# vok_version.h: PROJECT_VERSION and the git commit of the source at
# configure time ("unknown" outside a git checkout), in the build's
# generated/ folder, which every target has on its include path.
find_package(Git QUIET)
set(VOK_COMMIT unknown)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE commit_result ERROR_QUIET)
  if(commit_result EQUAL 0 AND commit)
    set(VOK_COMMIT ${commit})
  endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vok_version.h.in
               ${PROJECT_BINARY_DIR}/generated/vok_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
