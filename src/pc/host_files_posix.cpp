#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/host_files.h"

namespace pc {
namespace {

uint16_t FromErrno(int e) {
  switch (e) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case ELOOP:  // a link: DOS has none, and opens only plain files
      return 5;
    case ENOSPC:
      return 101;
    default:
      return 5;  // EACCES, EPERM, EROFS, EISDIR and the rest: access denied
  }
}

// DOS's read-only attribute is the owner's write permission, whoever runs
// the machine: root may write anything on the host, but not here.
bool ReadOnly(const struct stat& st) {
  return (st.st_mode & S_IWUSR) == 0;
}

}  // namespace

// The file is opened without waiting (a pipe would block) and checked
// before anything is truncated.
int OpenHostFile(const std::filesystem::path& path, bool create, uint16_t& error) {
  const int fd = ::open(
      path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  if (fd < 0) {
    error = FromErrno(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ReadOnly(st) ||
      (create && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    error = 5;
    return -1;
  }
  return fd;
}

bool HostFileSize(int fd, int64_t& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  bytes = st.st_size;
  return true;
}

bool SeekHostFile(int fd, int64_t offset) {
  return ::lseek(fd, off_t(offset), SEEK_SET) >= 0;
}

int64_t ReadHostFile(int fd, void* buffer, size_t bytes) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, bytes);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int64_t WriteHostFile(int fd, const void* buffer, size_t bytes) {
  for (;;) {
    const ssize_t n = ::write(fd, buffer, bytes);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool CloseHostFile(int fd) {
  return ::close(fd) == 0;
}

uint16_t EraseHostFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ReadOnly(st))) return 5;
  if (::unlink(path.c_str()) != 0) return FromErrno(errno);
  return 0;
}

}  // namespace pc
