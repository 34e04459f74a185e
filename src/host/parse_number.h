#pragma once
// A whole number given on a command line or in a script: decimal, or
// hexadecimal after "0x". The whole text must be the number, and it must lie
// within min..max; otherwise false and `value` is left as it was.
#include <charconv>
#include <cstdint>
#include <string_view>

namespace host {

inline bool ParseNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  int64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed, base);
  if (text.empty() || error != std::errc() || stop != end || parsed < min || parsed > max) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace host
