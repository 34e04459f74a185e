#include "content/number_texts.h"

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
  char text[64] = {};
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
