# cmake -DFILE=path -DSIZE=bytes -P check_size.cmake: stops the build when an
# input of the embedded items does not have the size the program carries.
file(SIZE ${FILE} actual)
if(NOT actual EQUAL SIZE)
  message(FATAL_ERROR "${FILE} is ${actual} bytes; the program carries exactly ${SIZE}")
endif()
