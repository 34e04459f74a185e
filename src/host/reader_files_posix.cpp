/*
 * Finds the home folder and the desktop's folder for each kind from the environment, the password
 * database and user-dirs.dirs. Each source that is unset or unusable gives way to the next, down
 * to a fixed name under home.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/read_file.h"
#include "host/reader_files.h"

namespace host {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// As xdg-user-dir: the user's user-dirs.dirs, then the environment, then the
// usual name in the home folder.
std::filesystem::path DesktopFolder(Keepsake kind) {
  struct Entry {
    const char* key;
    const char* fallback;
  };
  // Indexed by Keepsake's value, so the order must match the enum.
  static constexpr Entry kEntries[] = {{"XDG_PICTURES_DIR", "Pictures"},
                                       {"XDG_MUSIC_DIR", "Music"},
                                       {"XDG_DOCUMENTS_DIR", "Documents"}};
  const Entry& entry = kEntries[int(kind)];
  const std::string home = HomeFolder().native();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored.
  const std::filesystem::path dirs =
      (config && *config == '/' ? std::filesystem::path(config) : HomeFolder() / ".config") /
      "user-dirs.dirs";
  std::string text;
  // The result can be ignored: a failed read leaves text empty, which yields no value below.
  ReadFile(dirs, text, 1 << 20);
  std::string value = UserDirsValue(text, entry.key, home);
  if (value.empty()) {
    if (const char* set = std::getenv(entry.key); set && *set == '/') value = set;
  }
  return value.empty() ? HomeFolder() / entry.fallback : std::filesystem::path(value);
}

}  // namespace host
