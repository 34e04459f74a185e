#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

extern const char32_t kCp437[256];
// The UTF-8 character at `pos` of s, `pos` moved past it; kBadCodePoint
// (with `pos` past the bytes read) for a sequence that is not UTF-8.
inline constexpr char32_t kBadCodePoint = 0xFFFFFFFF;
char32_t NextCodePoint(std::string_view s, size_t& pos);
// A character as messages name it: "U+00E9 é", control characters by
// their number alone ("U+001B").
std::string CharacterName(char32_t c);
// Bytes of the PC character set as UTF-8 text (every byte shown as its glyph).
std::string Cp437ToUtf8(std::string_view bytes);
// Code page 437 byte for a Unicode character typed as text; false if none.
bool Cp437ForUnicode(char32_t c, uint8_t& byte);
// UTF-8 text to code page 437; false (with `error`) for bad UTF-8 or a
// character the PC cannot show (control characters included).
bool Utf8ToCp437(std::string_view utf8, std::string& out, std::string& error);

}  // namespace host
