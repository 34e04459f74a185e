#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "export/file_system.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

bool Failed(std::string& reason) {
  reason = std::strerror(errno);
  return false;
}

}  // namespace

bool MakeUniqueFolder(const fs::path& parent, std::string_view prefix, fs::path& folder,
                      std::string& reason) {
  std::string name = (parent / (std::string(prefix) + "XXXXXX")).native();
  if (::mkdtemp(name.data()) == nullptr) return Failed(reason);
  folder = name;
  return true;
}

bool RenameNoReplace(const fs::path& from, const fs::path& to, bool& taken, std::string& reason) {
  taken = false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) {
    taken = true;
    return false;
  }
  if (errno != EINVAL && errno != ENOSYS) return Failed(reason);
  // A file system without the flag: a file by a new link, which never
  // replaces one, and the old name removed; a folder by rename, which
  // replaces nothing but an empty folder.
  struct stat info;
  if (::lstat(from.c_str(), &info) != 0) return Failed(reason);
  if (S_ISDIR(info.st_mode)) {
    if (::lstat(to.c_str(), &info) == 0) {
      taken = true;
      return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 || Failed(reason);
  }
  if (::link(from.c_str(), to.c_str()) != 0) {
    taken = errno == EEXIST;
    return taken ? false : Failed(reason);
  }
  ::unlink(from.c_str());
  return true;
}

bool Writable(const fs::path& path, bool folder, std::string& reason) {
  const int mode = folder ? W_OK | X_OK : W_OK;
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 || Failed(reason);
}

// flock, which ends with the process however it ends. A lock file is
// removed while it is held; an export that opened it before then finds
// another file at its name once it has the lock, and tries again.
bool LockTarget(const fs::path& folder, const fs::path& lock_file, TargetLock& lock, bool& busy,
                std::string& reason) {
  busy = false;
  for (;;) {
    const bool on_folder = !folder.empty();
    const int fd = on_folder ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Failed(reason);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      busy = errno == EWOULDBLOCK;
      if (!busy) Failed(reason);
      ::close(fd);
      return false;
    }
    struct stat held, named;
    if (on_folder || (::fstat(fd, &held) == 0 && ::stat(lock_file.c_str(), &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino)) {
      lock.handle = fd;
      lock.file = on_folder ? fs::path() : lock_file;
      return true;
    }
    ::close(fd);
  }
}

void ReleaseTarget(TargetLock& lock) {
  if (lock.handle < 0) return;
  if (!lock.file.empty()) ::unlink(lock.file.c_str());
  ::close(int(lock.handle));
  lock = {};
}

}  // namespace archive
