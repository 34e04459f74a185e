# The snapshot version of a commit, the one rule for it (version.cmake uses
# it for the build; tests/package/version_order_test.sh for past commits):
#   vok_commit_version(RELEASE COMMIT-ISH PREFIX)
# sets PREFIX_COMMIT (the abbreviated hash), PREFIX_DATE (YYYY-MM-DD),
# PREFIX_RFC2822, PREFIX_EPOCH and PREFIX_VERSION:
# RELEASE+gitYYYYMMDD.HHMMSS.N.COMMIT, from the commit's time (UTC) and N,
# its place among the commits of the same second on the first-parent line
# (1 for the first; a rebase or a merge makes several in one second). So
# dpkg --compare-versions orders any two commits of one line by their order.
# PREFIX_VERSION is empty outside a git checkout.
#   cmake -DVOK_RELEASE=1.0.0 -DVOK_REF=HEAD -P version_string.cmake
# prints the version of one commit.
function(vok_commit_version release ref prefix)
  set(${prefix}_VERSION "" PARENT_SCOPE)
  find_package(Git QUIET)
  if(NOT GIT_FOUND)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C ${GIT_EXECUTABLE} log -1
                          --format=%h%n%cd%n%ct --abbrev=12
                          "--date=format-local:%Y-%m-%d%n%H%M%S%n%a, %d %b %Y %H:%M:%S +0000"
                          ${ref}
                  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/..
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE commit_result ERROR_QUIET)
  if(NOT commit_result EQUAL 0 OR NOT commit MATCHES
     "^([0-9a-f]+)\n(([0-9]+)-([0-9]+)-([0-9]+))\n([0-9]+)\n([^\n]+)\n([0-9]+)$")
    return()
  endif()
  set(hash ${CMAKE_MATCH_1})
  set(date ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3}${CMAKE_MATCH_4}${CMAKE_MATCH_5})
  set(time ${CMAKE_MATCH_6})
  set(rfc2822 ${CMAKE_MATCH_7})
  set(epoch ${CMAKE_MATCH_8})
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --first-parent --min-age=${epoch}
                          --max-age=${epoch} ${ref}
                  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/..
                  OUTPUT_VARIABLE same_second OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX MATCHALL "[0-9a-f]+" same_second "${same_second}")
  list(LENGTH same_second place)
  if(place EQUAL 0)
    set(place 1)
  endif()
  set(${prefix}_COMMIT ${hash} PARENT_SCOPE)
  set(${prefix}_DATE ${date} PARENT_SCOPE)
  set(${prefix}_RFC2822 ${rfc2822} PARENT_SCOPE)
  set(${prefix}_EPOCH ${epoch} PARENT_SCOPE)
  set(${prefix}_VERSION ${release}+git${day}.${time}.${place}.${hash} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vok_commit_version(${VOK_RELEASE} ${VOK_REF} one)
  message("${one_VERSION}")
endif()
