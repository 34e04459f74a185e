#pragma once
// File names of the archive, made from titles: only a..z, 0..9 and "-", so
// that no title can reach outside its folder or clash with a file system.
#include <set>
#include <string>
#include <string_view>

namespace archive {

// The title (UTF-8) in lower case with every run of other characters made
// one "-", without a leading or trailing "-", at most 40 characters;
// "untitled" when nothing is left.
std::string Slug(std::string_view title);

// The top folder of a ZIP named zip_name (UTF-8, without its folder): the
// name without ".zip" (any case), "vok-1.2.0-archive" for
// "vok-1.2.0-archive.zip", so that two ZIPs unpack into two folders; empty
// when that cannot stand in a ZIP's ASCII names as one folder (not ASCII, a
// control character, a character Windows refuses in names, a dot or a
// space at either end, longer than 100 characters).
std::string ZipFolderName(std::string_view zip_name);

// Hands out names once: a name already given gets "-2", "-3", ... before
// its extension.
class NameBook {
 public:
  std::string Take(const std::string& stem, const std::string& extension);

 private:
  std::set<std::string> taken_;
};

}  // namespace archive
