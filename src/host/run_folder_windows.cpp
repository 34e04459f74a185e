#include <windows.h>

#include <iterator>
#include <system_error>

#include "host/run_folder.h"

namespace host {

// %TEMP% (GetTempPath's answer), as wide characters.
std::filesystem::path RunFolderRoot() {
  wchar_t path[MAX_PATH + 1];
  const DWORD n = GetTempPathW(DWORD(std::size(path)), path);
  if (n == 0 || n > std::size(path)) return std::filesystem::temp_directory_path();
  return std::filesystem::path(std::wstring(path, n));
}

uint64_t ThisProcessId() {
  return GetCurrentProcessId();
}

// A process that cannot be opened for lack of rights runs all the same.
bool ProcessRunning(uint64_t pid) {
  const HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

// CreateDirectory refuses a name that is taken: a new one is tried. The
// folder inherits %TEMP%'s permissions, the user's own.
bool MakeUniqueFolder(const std::filesystem::path& root, const std::string& prefix,
                      std::filesystem::path& folder, std::string& reason) {
  static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  LARGE_INTEGER counter{};
  for (int attempt = 0; attempt < 100; ++attempt) {
    QueryPerformanceCounter(&counter);
    uint64_t bits = uint64_t(counter.QuadPart) * 6364136223846793005u + uint64_t(attempt);
    std::string name = prefix;
    for (int i = 0; i < 6; ++i, bits /= 36) name += kLetters[bits % 36];
    const std::filesystem::path path = root / name;
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      folder = path;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  reason = std::system_category().message(int(GetLastError()));
  return false;
}

// %TEMP% is the user's own; a reparse point is never taken for a folder.
bool OwnFolder(const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace host
