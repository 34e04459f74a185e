#include "host/path_checks.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

// The C library's calls on every host system (UTF-8 names on Windows, by
// the manifest's code page).
bool FolderWritable(const std::filesystem::path& folder, std::string& reason) {
  std::string probe = (folder / ".vok-write-test-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace host
