#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/run_folder.h"

namespace host {

// The first of the user's folders for passing files that is there.
std::filesystem::path RunFolderRoot() {
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(name);
    std::error_code ec;
    if (value && *value == '/' && std::filesystem::is_directory(value, ec)) return value;
  }
  return "/tmp";
}

uint64_t ThisProcessId() {
  return uint64_t(::getpid());
}

// A process of another user answers EPERM: it runs.
bool ProcessRunning(uint64_t pid) {
  return pid > 0 && pid <= uint64_t(INT32_MAX) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

bool MakeUniqueFolder(const std::filesystem::path& root, const std::string& prefix,
                      std::filesystem::path& folder, std::string& reason) {
  std::string name = (root / (prefix + "XXXXXX")).native();
  if (!::mkdtemp(name.data())) {  // mode 0700
    reason = std::strerror(errno);
    return false;
  }
  folder = name;
  return true;
}

bool OwnFolder(const std::filesystem::path& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace host
