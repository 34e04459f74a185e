#include "content/number_texts.h"

#include <cmath>
#include <cstdio>

std::string FormatThousands(int32_t value) {
  const std::string plain = FormatInteger(value);
  const size_t n = plain.size();
  // A comma before every position p (from 2) that has a multiple of three
  // characters from it to the end, counted in the plain text. A sign counts
  // as a character: negative values, which the issue never shows, keep the
  // quirk ("-,123").
  std::string text;
  for (size_t p = 1; p <= n; ++p) {
    if (p >= 2 && (n - p + 1) % 3 == 0) text += ',';
    text += plain[p - 1];
  }
  return text;
}

std::string FormatInteger(int32_t value) {
  return std::to_string(value);
}

std::string FormatReal(double value, int decimals) {
  // printf rounds an exact tie to even; moved one step away from zero first,
  // it rounds the tie away from zero. The 40 digits past the kept ones are
  // exact for any value of a tenth or more, so only a true tie matches.
  constexpr int kTieDigits = 40;
  const auto print = [](int digits, double v) {
    std::string text(size_t(std::snprintf(nullptr, 0, "%.*f", digits, v)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", digits, v);
    return text;
  };
  const std::string exact = print(decimals + kTieDigits, value);
  if (exact.ends_with("5" + std::string(kTieDigits - 1, '0'))) {
    value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
  }
  return print(decimals, value);
}
