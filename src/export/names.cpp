/*
 * Turns titles into file names: Slug makes the stem, and Take appends the extension and remembers
 * what it returned, per NameBook.
 */
#include "export/names.h"

namespace archive {

std::string Slug(std::string_view title) {
  std::string slug;
  bool gap = false;
  for (char c : title) {
    const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      // The dash waits for the next kept character: "A & B!" gives "a-b".
      if (gap && !slug.empty()) slug += '-';
      slug += lower;
      gap = false;
    } else {
      gap = true;
    }
    if (slug.size() >= 40) break;
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "untitled" : slug;
}

std::string NameBook::Take(const std::string& stem, const std::string& extension) {
  std::string name = stem + extension;
  // A failed insert means the name is taken.
  for (int n = 2; !taken_.insert(name).second; ++n) {
    name = stem + "-" + std::to_string(n) + extension;
  }
  return name;
}

}  // namespace archive
