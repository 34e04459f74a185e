# Source paths as the checkout names them (src/pc/dos.cpp) in every object,
# wherever the checkout lies: a run-time error's code address is made from
# its file's name, and the release files are the same bytes from every
# checkout of one commit. The same names whether the compiler is given the
# paths absolute (as CMake gives them) or relative to the build folder (as
# ccache gives them, cmake/ccache.cmake); the build's own files
# (generated/issue_data.h) named from the build folder, and the build
# folder itself (the compiler's working directory, in the debug info) ".",
# so that builds in two folders of one depth make the same objects. GCC
# takes the last map that matches a path, clang the longest: the order
# below gives each path the same one.
#
# ccache leaves these options out of its hash (it hashes the relative paths
# and the build folder as mapped), so it hashes this file instead: a change
# here is a change of every object.
if(PROJECT_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=. -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  return()
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
file(RELATIVE_PATH source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" source_from_build "${source_from_build}")
add_compile_options(-ffile-prefix-map=${source_from_build}/=)
add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
