/*
 * Turns titles into short ASCII stems, checks whether a ZIP's name can serve as a folder, and
 * remembers the names handed out so that none is given twice.
 */
#include "export/names.h"

#include <algorithm>

namespace archive {

std::string Slug(std::string_view title) {
  std::string slug;
  bool gap = false;
  for (char c : title) {
    const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      // A gap is written only once another letter or digit follows it, so "A & B!" becomes "a-b".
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

std::string ZipFolderName(std::string_view zip_name) {
  std::string_view stem = zip_name.substr(0, zip_name.size() >= 4 ? zip_name.size() - 4 : 0);
  constexpr std::string_view kRefused = "/\\:*?\"<>|";
  const bool usable = !stem.empty() && stem.size() <= 100 && stem.front() != '.' &&
                      stem.front() != ' ' && stem.back() != ' ' && stem.back() != '.' &&
                      std::all_of(stem.begin(), stem.end(), [&](char c) {
                        // Bytes of 0x80 and up fail this test whether char is signed or not.
                        return c >= 0x20 && c < 0x7F && kRefused.find(c) == std::string_view::npos;
                      });
  return usable ? std::string(stem) : std::string();
}

std::string NameBook::Take(const std::string& stem, const std::string& extension) {
  std::string name = stem + extension;
  // insert reports false for a name already taken: the third Take of "a" and ".html" returns
  // "a-3.html".
  for (int n = 2; !taken_.insert(name).second; ++n) {
    name = stem + "-" + std::to_string(n) + extension;
  }
  return name;
}

}  // namespace archive
