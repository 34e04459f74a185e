/*
 * Answers from the kernel: a trial open, closed again at once, or a stat.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/path_checks.h"

namespace host {

bool FileWritable(const std::string& path, std::string& reason) {
  // Without O_CREAT a missing file fails here; a pipe that nobody reads fails with ENXIO.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

// Its device and inode.
std::string FileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

}  // namespace host
