/*
 * Chooses where a kept file goes, claims an unused name there, and shortens a path for display.
 * KeepsakeFolder gives the folder that ReserveFile can then create and fill. HomeFolder and
 * DesktopFolder come from the platform's own file, and the POSIX DesktopFolder calls back into
 * UserDirsValue here.
 */
#include "host/reader_files.h"

#include <system_error>

#include "host/path_checks.h"
#include "pc/utf8_path.h"

namespace host {

std::filesystem::path KeepsakeFolder(Keepsake kind, const std::string& save_dir) {
  // A folder given by the user is taken as it is, with no VOK folder added.
  if (!save_dir.empty()) return pc::PathFromUtf8(save_dir);
  return DesktopFolder(kind) / "VOK";
}

bool ReserveFile(const std::filesystem::path& folder, std::string_view stem,
                 std::string_view extension, std::filesystem::path& path, std::string& reason) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reason = "cannot make the folder " + pc::Utf8FromPath(folder) + ": " + ec.message();
    return false;
  }
  for (int n = 1; n < 10000; ++n) {
    std::string name(stem);
    if (n > 1) name += "-" + std::to_string(n);
    name += extension;
    path = folder / pc::PathFromUtf8(name);
    bool taken = false;
    // Testing the name and claiming it are one step, so two runs cannot both get it.
    if (CreateNewFile(pc::Utf8FromPath(path), taken, reason)) return true;
    // Another number would not cure a failure that is not about the name, so CreateNewFile's
    // reason stands.
    if (!taken) return false;
  }
  reason = "every name is taken";
  return false;
}

std::string ShownPath(const std::filesystem::path& path) {
  const std::filesystem::path home = HomeFolder();
  if (!home.empty()) {
    // Works on the text alone: with home /home/u, /home/u/Music/a gives Music/a, while /tmp/a
    // gives ../../tmp/a and is shown whole.
    const std::filesystem::path relative = path.lexically_relative(home);
    if (!relative.empty() && *relative.begin() != "..") return pc::Utf8FromPath(relative);
  }
  return pc::Utf8FromPath(path);
}

// Lines of KEY="VALUE"; in the value a backslash takes the next character
// as it is, and "$HOME" is only allowed at its start (the file's format).
std::string UserDirsValue(std::string_view text, std::string_view key, const std::string& home) {
  std::string found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() < key.size() + 3 || line.substr(0, key.size()) != key ||
        line.substr(key.size(), 2) != "=\"") {
      continue;
    }
    std::string value;
    size_t i = key.size() + 2;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
    if (i >= line.size()) continue;  // no closing quote
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      // The last usable line for a key wins; "$HOMEX" is not taken for "$HOME".
      found = home + value.substr(5);
    } else if (!value.empty() && value.front() == '/') {
      found = value;
    }
  }
  return found;
}

}  // namespace host
