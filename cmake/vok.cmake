# Small helpers shared by every folder.

# The tests' own code builds for a quick compile that still debugs well
# (half the time of -O2, and the tests are most of a clean build); what they
# test keeps the build's own flags.
set(VOK_TEST_FLAGS -Og CACHE STRING "Compile options of the tests' own code")

# vok_test(NAME src... LIBS lib...): one GoogleTest binary, one CTest entry,
# over the tests' shared support (vok_test_support, with its precompiled
# GoogleTest header).
function(vok_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vok_test_support GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${VOK_TEST_FLAGS})
  target_precompile_headers(${name} REUSE_FROM vok_test_support)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # Every test ends in bounded time: a hang fails it instead of the run.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "VOK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VOK_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# vok_bench(NAME src... LIBS lib...): one Google Benchmark binary (not a test).
function(vok_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# vok_fuzz(NAME src... LIBS lib... [RUNS n]): a libFuzzer target, run briefly
# as a test (n runs, 20000 unless given) over its seed corpus in
# tests/corpus/NAME, which it only reads: what it finds goes to a fresh
# folder of the build. scripts/fuzz runs the targets longer and merges what
# they find back into the corpora.
set(VOK_CORPUS_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/corpus)
function(vok_fuzz name)
  cmake_parse_arguments(F "" "RUNS" "LIBS" ${ARGN})
  if(NOT VOK_FUZZ)
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(finds ${CMAKE_CURRENT_BINARY_DIR}/${name}_finds)
  add_test(NAME ${name}
           COMMAND sh -c "rm -rf \"$1\" && mkdir \"$1\" && exec \"$0\" -runs=${F_RUNS} -seed=1 \"$1\" \"$2\""
                   $<TARGET_FILE:${name}> ${finds} ${VOK_CORPUS_DIR}/${name}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# vok_program_library(NAME LINKS lib...): a static library of every .cpp in
# the current folder, over the libraries of the layers below it (LINKS);
# includes are written from src/ ("pc/dos.h", "vga/screen.h").
function(vok_program_library name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_LINKS})
endfunction()

# vok_add_subfolders(DIR): every folder of DIR that has a CMakeLists.txt, in
# name order.
function(vok_add_subfolders parent)
  file(GLOB dirs LIST_DIRECTORIES true ${parent}/*)
  foreach(dir ${dirs})
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# vok_import_native_tools(): for a build whose programs cannot run here (the
# browser's, Windows'), every generated source is made by the native tools of
# another build tree (VOK_NATIVE_BUILD, the default preset's), imported under
# their own names.
function(vok_import_native_tools)
  set(VOK_NATIVE_BUILD "" CACHE PATH "A native build tree whose tools make the generated sources")
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/native_tools.cmake)
  foreach(tool ${vok_native_tools})
    get_filename_component(name ${tool} NAME)
    set(path ${VOK_NATIVE_BUILD}/tools/${tool})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "This build takes its tools from a native build, and ${path} is "
                          "missing: build the default preset's vok_native_tools first "
                          "(scripts/web and scripts/windows do both)")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${path})
  endforeach()
endfunction()
