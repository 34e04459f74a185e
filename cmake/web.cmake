# The browser build, with the tools of a native build (vok_import_native_tools).
vok_import_native_tools()

# The program throws (quit requests, Halt, run-time errors), and sleeps in
# the middle of its loops through Asyncify; no threads, so no
# SharedArrayBuffer is needed.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_library(Threads::Threads INTERFACE IMPORTED)
