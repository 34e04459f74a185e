#include "host/path_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/utf8_path.h"

namespace host {

// The C library's calls on every host system (UTF-8 names on Windows, by
// the manifest's code page).
bool FolderWritable(const std::filesystem::path& folder, std::string& reason) {
  std::string probe = pc::Utf8FromPath(folder / ".vok-write-test-XXXXXX");
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool CreateNewFile(const std::string& path, bool& taken, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  taken = fd < 0 && errno == EEXIST;
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace host
