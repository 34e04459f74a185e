#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents.
#include <string>
#include <string_view>

namespace host {

extern const char32_t kCp437[256];
// Bytes of the PC character set as UTF-8 text (every byte shown as its glyph).
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace host
