#pragma once
// Numbers given on a command line, in a script or in a source file, plain
// and whole: ParseNumber takes decimal digits (after a "-" only where min is
// negative), ParseHexNumber hexadecimal digits with no "0x"; ParseSeconds a
// decimal fraction ("90", "0.5"). No sign "+", no blanks, no exponent, no
// "inf" or "nan": the whole text must be the number, and it must lie within
// min..max; otherwise false and `value` is left as it was.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace host {

inline bool ParseWholeNumber(std::string_view text, int base, int64_t min, int64_t max,
                             int64_t& value) {
  if (text.empty() || (text[0] == '-' && min >= 0)) return false;
  int64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed, base);
  if (error != std::errc() || stop != end || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

inline bool ParseNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  return ParseWholeNumber(text, 10, min, max, value);
}

inline bool ParseHexNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  return ParseWholeNumber(text, 16, min, max, value);
}

inline bool ParseSeconds(std::string_view text, double min, double max, double& seconds) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  for (const std::string_view digits : {whole, fraction}) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
  }
  // Only digits and one point are left, which strtod reads the same in the
  // "C" locale the program runs in.
  const double parsed = std::strtod(std::string(text).c_str(), nullptr);
  if (parsed < min || parsed > max) return false;
  seconds = parsed;
  return true;
}

}  // namespace host
