#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/path_checks.h"
#include "pc/utf8_path.h"

namespace host {

// The C library's names and reasons, as on a POSIX host.
bool FileWritable(const std::string& path, std::string& reason) {
  const int fd = ::_open(path.c_str(), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::_close(fd);
  return true;
}

// Its volume's serial number and its file index.
std::string FileIdentity(const std::string& path) {
  const HANDLE h = CreateFileW(pc::PathFromUtf8(path).c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!known) return {};
  return "file " + std::to_string(info.dwVolumeSerialNumber) + ":" +
         std::to_string(uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow);
}

}  // namespace host
