# The Windows build (toolchain cmake/mingw-w64.cmake): one vok.exe with SDL2,
# libpng, zlib, libstdc++ and winpthread linked in, so that it imports only
# Windows' own DLLs, with the tools of a native build
# (vok_import_native_tools).
vok_import_native_tools()

# The static libraries: libz-mingw-w64-dev ships a DLL beside its archive.
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "zlib, static")
set(PNG_LIBRARY ${VOK_MINGW_PREFIX}/lib/libpng16.a CACHE FILEPATH "libpng, static")
find_package(PNG REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(Threads REQUIRED)
# No link time in the PE header (ld puts the clock's there), so that one
# commit links to the same bytes.
add_link_options(-static -s -Wl,--no-insert-timestamp)
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)
