#pragma once
// The article blocks carried in the program: a 16-bit little-endian length that counts its own two
// bytes, then the text.
#include <cstdint>

const uint8_t* FindArticleBlock(uint8_t code);  // nullptr for a code without an article
