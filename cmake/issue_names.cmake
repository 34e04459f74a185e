# The magazine's name, its issue and its month as the issue's manifest
# gives them ("magazine: VOK", "issue: Issue #6", "month: June 1994", "month
# iso: 1994-06"), for the texts configured from them: the desktop entry,
# the package's texts, the Windows resources and the web page's title.
# VOK_MAGAZINE, VOK_ISSUE ("Issue #6"), VOK_ISSUE_IN_TEXT (as it stands
# inside a sentence: "issue #6"), VOK_ISSUE_SHORT (without a leading
# "Issue ": "#6"), VOK_MONTH and VOK_YEAR ("1994"). manifestc
# checks the manifest (its characters are fine in all these files).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VOK_ISSUE_DIR}/issue.txt)
file(STRINGS ${VOK_ISSUE_DIR}/issue.txt facts REGEX "^(magazine|issue|month|month iso): "
     ENCODING UTF-8)
foreach(fact IN LISTS facts)
  string(REGEX MATCH "^([a-z ]+): (.*)$" _ "${fact}")
  string(STRIP "${CMAKE_MATCH_2}" value)
  if(CMAKE_MATCH_1 STREQUAL "magazine")
    set(VOK_MAGAZINE "${value}")
  elseif(CMAKE_MATCH_1 STREQUAL "issue")
    set(VOK_ISSUE "${value}")
  elseif(CMAKE_MATCH_1 STREQUAL "month")
    set(VOK_MONTH "${value}")
  else()
    string(SUBSTRING "${value}" 0 4 VOK_YEAR)
  endif()
endforeach()
string(SUBSTRING "${VOK_ISSUE}" 0 1 first)
string(SUBSTRING "${VOK_ISSUE}" 1 -1 rest)
string(TOLOWER "${first}" first)
set(VOK_ISSUE_IN_TEXT "${first}${rest}")
string(REGEX REPLACE "^Issue " "" VOK_ISSUE_SHORT "${VOK_ISSUE}")
