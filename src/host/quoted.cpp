#include "host/quoted.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

std::string Escaped(unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

// The length of the UTF-8 sequence that starts at text[i] and stands for a
// printable character (not a C1 control), or 0.
size_t PrintableUtf8(std::string_view text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                        : lead >= 0xE0                 ? (lead <= 0xEF ? 3 : 0)
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                                                       : 0;
  if (length == 0 || i + length > text.size()) return 0;
  char32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
      (code >= 0x80 && code <= 0x9F)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string Quoted(std::string_view text) {
  constexpr size_t kShownBytes = 40;
  std::string shown = "'";
  for (size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 0x20 && c < 0x7F ? std::string(1, char(c)) : Escaped(c);
  }
  if (text.size() > kShownBytes) shown += "...";
  return shown + "'";
}

std::string QuotedPath(std::string_view path) {
  constexpr size_t kEndCharacters = 30;
  // The path as shown characters: a printable character, or one byte
  // escaped; counted first, then shown but for the middle of a long path.
  const auto length_at = [&](size_t i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    return c < 0x80 ? size_t(c >= 0x20 && c < 0x7F) : PrintableUtf8(path, i);
  };
  size_t count = 0;
  for (size_t i = 0; i < path.size(); i += std::max<size_t>(length_at(i), 1)) ++count;
  const bool cut = count > 2 * kEndCharacters + 3;
  std::string text = "'";
  size_t n = 0;
  for (size_t i = 0; i < path.size(); ++n) {
    const size_t length = length_at(i);
    if (cut && n == kEndCharacters) text += "...";
    const bool shown = !cut || n < kEndCharacters || n >= count - kEndCharacters;
    if (shown && length) text.append(path.substr(i, length));
    if (shown && !length) text += Escaped(static_cast<unsigned char>(path[i]));
    i += std::max<size_t>(length, 1);
  }
  return text + "'";
}

}  // namespace host
