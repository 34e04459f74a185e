# The browser build. Every generated source is made by the native tools of
# another build tree (VOK_NATIVE_BUILD, the default preset's), so that no
# tool ever runs under node; here they are imported under their own names.
set(VOK_NATIVE_BUILD "" CACHE PATH "A native build tree whose tools make the generated sources")
include(${CMAKE_CURRENT_LIST_DIR}/web_tools.cmake)
foreach(tool ${vok_web_tools})
  get_filename_component(name ${tool} NAME)
  set(path ${VOK_NATIVE_BUILD}/tools/${tool})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The web build takes its tools from a native build, and ${path} is "
                        "missing: build the default preset's vok_web_tools first (scripts/web does both)")
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${path})
endforeach()

# The program throws (quit requests, Halt, run-time errors), and sleeps in
# the middle of its loops through Asyncify; no threads, so no
# SharedArrayBuffer is needed.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_library(Threads::Threads INTERFACE IMPORTED)
