# Every compile goes through ccache where it is installed (scripts/setup.sh
# --tests installs it), with its cache where the user keeps it (ccache's
# own default, ~/.cache/ccache), outside every checkout: the presets, the
# browser's build (em++, emcc), the Windows build (MinGW-w64) and vok-kit's
# builds for another issue alike. VOK_CCACHE=OFF, or a launcher of one's
# own in CMAKE_<LANG>_COMPILER_LAUNCHER, turns it off.
#
# So that a second checkout of the same sources, in another folder, finds
# the first one's objects, ccache hands the compiler the paths below the
# checkout relative to the build folder (CCACHE_BASEDIR); the prefix maps
# of cmake/file_names.cmake, whose text ccache hashes (CCACHE_EXTRAFILES),
# make the names in the objects the same either way, so that an object from
# the cache is the one the compiler would have made (the release files stay
# the same bytes). The tests' precompiled GoogleTest header is cached as
# ccache's manual asks for such a header (pch_defines, time_macros: nothing
# here uses __DATE__ or __TIME__).
option(VOK_CCACHE "Compile through ccache where it is installed" ON)
if(VOK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
  find_program(VOK_CCACHE_PROGRAM ccache)
  if(VOK_CCACHE_PROGRAM)
    set(launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
                 CCACHE_EXTRAFILES=${CMAKE_CURRENT_LIST_DIR}/file_names.cmake
                 CCACHE_SLOPPINESS=pch_defines,time_macros ${VOK_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    # clang is given its precompiled header by absolute paths behind
    # -Xclang, which ccache leaves as they are: another checkout would find
    # none of the tests' objects. With clang (the asan preset) the tests'
    # files are compiled whole.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
    endif()
  endif()
endif()
