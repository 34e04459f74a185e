#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

extern const char32_t kCp437[256];
// Bytes of the PC character set as UTF-8 text (every byte shown as its glyph).
std::string Cp437ToUtf8(std::string_view bytes);
// Code page 437 byte for a Unicode character typed as text; false if none.
bool Cp437ForUnicode(char32_t c, uint8_t& byte);

}  // namespace host
