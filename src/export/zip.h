#pragma once
// The archive as one ZIP file: every file under one top folder, in the order
// given, deflated (or stored when that is no smaller, and PNGs always
// stored), each with the same fixed date, so that the same files give the
// same bytes.
#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct ZipMember {
  std::string path;  // inside the top folder, with "/"
  std::string_view bytes;
};

// Every member's time in the ZIP: the first day of the month.
inline constexpr int kZipYear = 1994, kZipMonth = 6, kZipDay = 1;

std::string ZipBytes(std::string_view folder, const std::vector<ZipMember>& members);

}  // namespace archive
