# cmake -P page.cmake: the page around the magazine from index.html, as
# MODE says: "site" for the served folder (the icon, the web manifest and
# vok.js beside it), "single" for emscripten's shell of vok.html (the icon
# inside it as a data URL, no manifest, and the place where emscripten puts
# the script with the wasm inside it). Takes TEMPLATE, OUT, ICON, VERSION,
# and MAGAZINE, ISSUE_IN_TEXT, ISSUE_SHORT and MONTH (cmake/issue_names.cmake).
set(VOK_VERSION_STRING ${VERSION})
set(VOK_MAGAZINE "${MAGAZINE}")
set(VOK_ISSUE_IN_TEXT "${ISSUE_IN_TEXT}")
set(VOK_ISSUE_SHORT "${ISSUE_SHORT}")
set(VOK_MONTH "${MONTH}")
if(MODE STREQUAL "site")
  set(VOK_PAGE_ICON vok.png)
  set(VOK_PAGE_MANIFEST "<link rel=\"manifest\" href=\"vok.webmanifest\">")
  set(VOK_PAGE_SCRIPT "<script src=\"vok.js\"></script>")
else()
  execute_process(COMMAND base64 -w0 ${ICON} OUTPUT_VARIABLE icon RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "base64 could not read ${ICON}")
  endif()
  set(VOK_PAGE_ICON "data:image/png;base64,${icon}")
  set(VOK_PAGE_MANIFEST "")
  set(VOK_PAGE_SCRIPT "{{{ SCRIPT }}}")
endif()
configure_file(${TEMPLATE} ${OUT} @ONLY)
