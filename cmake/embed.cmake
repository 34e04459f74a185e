# cmake -DIN=FILE -DOUT=FILE.cpp -DNAME=kName -DNAMESPACE=ns -P embed.cmake
# Writes the bytes of IN as `const unsigned char NAME[]` and `NAME_size`.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Made by cmake/embed.cmake from ${IN}.\n#include <cstddef>\n\nnamespace ${NAMESPACE} {\n\nextern const unsigned char ${NAME}[] = {\n${bytes}\n};\nextern const size_t ${NAME}_size = ${size};\n\n}  // namespace ${NAMESPACE}\n")
