#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "pc/host_files.h"

namespace pc {
namespace {

uint16_t FromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
      return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return 3;
    case ERROR_TOO_MANY_OPEN_FILES:
      return 4;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return 101;
    default:
      return 5;  // access denied, sharing violations, a pending delete and the rest
  }
}

constexpr DWORD kNotPlain =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;

}  // namespace

// A reparse point (a symbolic link, a junction) is opened as itself, never
// followed, and refused like a directory, a device ("CON", "NUL") or a
// read-only file, before anything is truncated. Other programs may read and
// delete the file while it is open, as on a POSIX host.
int OpenHostFile(const std::filesystem::path& path, bool create, uint16_t& error) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               create ? OPEN_ALWAYS : OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = FromLastError();
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & kNotPlain) || (create && !SetEndOfFile(h))) {
    CloseHandle(h);
    error = 5;
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    error = 4;
  }
  return fd;
}

bool HostFileSize(int fd, int64_t& bytes) {
  bytes = _filelengthi64(fd);
  return bytes >= 0;
}

bool SeekHostFile(int fd, int64_t offset) {
  return _lseeki64(fd, offset, SEEK_SET) >= 0;
}

int64_t ReadHostFile(int fd, void* buffer, size_t bytes) {
  return _read(fd, buffer, unsigned(bytes > 0x40000000 ? 0x40000000 : bytes));
}

int64_t WriteHostFile(int fd, const void* buffer, size_t bytes) {
  return _write(fd, buffer, unsigned(bytes > 0x40000000 ? 0x40000000 : bytes));
}

bool CloseHostFile(int fd) {
  return _close(fd) == 0;
}

uint16_t EraseHostFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FromLastError();
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return 5;
  if (!DeleteFileW(path.c_str())) return FromLastError();
  return 0;
}

}  // namespace pc
