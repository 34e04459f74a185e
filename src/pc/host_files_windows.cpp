#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <iterator>
#include <string>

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

// Whether the open file is the one of path's own name, and not one that a
// link leads to: a link the file system does not mark as a reparse point
// (Wine shows a Linux link as the file it leads to) is told by the name the
// file really has.
bool HasItsOwnName(HANDLE h, const std::filesystem::path& path) {
  wchar_t real[4096];
  const DWORD n = GetFinalPathNameByHandleW(h, real, DWORD(std::size(real)), FILE_NAME_NORMALIZED);
  if (n == 0 || n >= std::size(real)) return false;
  const std::wstring name = path.filename().wstring();
  const wchar_t* last = real + n;
  while (last > real && last[-1] != L'\\' && last[-1] != L'/') --last;
  return CompareStringOrdinal(last, int(real + n - last), name.c_str(), int(name.size()), TRUE) ==
         CSTR_EQUAL;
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
      (info.dwFileAttributes & kNotPlain) || !HasItsOwnName(h, path) ||
      (create && !SetEndOfFile(h))) {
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

// A reparse point goes itself, as a POSIX host removes a link; a file that
// a link the file system does not mark leads to stays.
uint16_t EraseHostFile(const std::filesystem::path& path) {
  const HANDLE h = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FromLastError();
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_DISPOSITION_INFO gone{TRUE};
  uint16_t error = 0;
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ||
      (!(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !HasItsOwnName(h, path))) {
    error = 5;
  } else if (!SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone)) {
    error = FromLastError();
  }
  CloseHandle(h);
  return error;
}

}  // namespace pc
