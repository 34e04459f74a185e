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
  # Not from a file, where the browser refuses it.
  set(VOK_PAGE_MANIFEST [[<script>
if (location.protocol !== 'file:') document.write('<link rel="manifest" href="vok.webmanifest">');
</script>]])
  # Opened from a file, the browser refuses it vok.wasm: the stage says so
  # instead, and nothing runs that a key could reach.
  set(VOK_PAGE_SCRIPT [[<script>
if (location.protocol === 'file:') {
  document.body.classList.add('unserved');
  document.getElementById('stage').innerHTML =
    '<p>This page must be served by a web server: the browser does not let a page opened from a file ' +
    'load the magazine beside it (vok.wasm). Serve this folder with any static server, for example ' +
    '<code>python3 -m http.server</code> in it, and open <code>http://127.0.0.1:8000/</code>.</p>' +
    '<p>To open the magazine from a file, open <b>vok.html</b>: the same page in one file.</p>';
} else {
  document.write('<script src="vok.js"><\/script>');
}
</script>]])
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
