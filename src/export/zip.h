#pragma once
// The archive as one ZIP file: every file under one top folder, in the order
// given, deflated (or stored when that is no smaller, and PNGs always
// stored), each with the same fixed date, so that the same files give the
// same bytes.
#include <string>
#include <string_view>
#include <vector>

#include "issue_data.h"

namespace archive {

struct ZipMember {
  std::string path;  // inside the top folder, with "/"
  std::string_view bytes;
};

// Every member's time in the ZIP: the first day of the month (its
// "YYYY-MM", which the manifest's compiler has checked).
constexpr int DigitsAt(std::string_view text, size_t at, size_t count) {
  int n = 0;
  for (size_t i = at; i < at + count; ++i) n = n * 10 + (text[i] - '0');
  return n;
}
inline constexpr int kZipYear = DigitsAt(kMonthIso, 0, 4), kZipMonth = DigitsAt(kMonthIso, 5, 2),
                     kZipDay = 1;

std::string ZipBytes(std::string_view folder, const std::vector<ZipMember>& members);

}  // namespace archive
