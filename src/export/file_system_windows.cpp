/*
 * Creates folders under random names, renames without replacing, tests whether a path can be
 * changed and holds a target's lock, all through Win32 calls. A failure comes back as false with a
 * text made by Failed, which reads GetLastError by default and so must run before another system
 * call changes it. LockTarget and ReleaseTarget work as a pair through the handle in TargetLock:
 * while it is open the target is locked, and closing it also removes the lock file.
 */
#include <windows.h>

#include <random>

#include "export/file_system.h"
#include "host/path_checks.h"
#include "pc/utf8_path.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

// The system's message for code, without its line end.
bool Failed(std::string& reason, DWORD code = GetLastError()) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // text is still null when the system has no message for the code; the number is given instead.
  reason = text ? pc::Utf8FromPath(fs::path(text)) : "error " + std::to_string(code);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return false;
}

}  // namespace

bool MakeUniqueFolder(const fs::path& parent, std::string_view prefix, fs::path& folder,
                      std::string& reason) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const fs::path candidate = parent / pc::PathFromUtf8(name);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      folder = candidate;
      return true;
    }
    // Only a name that is already taken is worth another draw; any other error would come back
    // each time.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return Failed(reason);
  }
  return Failed(reason, ERROR_ALREADY_EXISTS);
}

bool RenameNoReplace(const fs::path& from, const fs::path& to, bool& taken, std::string& reason) {
  taken = false;
  if (MoveFileExW(from.c_str(), to.c_str(), 0)) return true;
  const DWORD code = GetLastError();
  taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
  return taken ? false : Failed(reason, code);
}

// A read-only file; a folder by a file made in it and removed again.
bool Writable(const fs::path& path, bool folder, std::string& reason) {
  if (folder) return host::FolderWritable(path, reason);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(reason);
  // No call has failed at this point, so GetLastError would mean nothing and the code is passed
  // in.
  if (attributes & FILE_ATTRIBUTE_READONLY) return Failed(reason, ERROR_ACCESS_DENIED);
  return true;
}

// A lock file opened for this process alone and deleted when it closes
// (however the process ends); inside the folder when it exists.
bool LockTarget(const fs::path& folder, const fs::path& lock_file, TargetLock& lock, bool& busy,
                std::string& reason) {
  const fs::path file = folder.empty() ? lock_file : folder / L".vok-export.lock";
  // Share mode 0 makes a second open fail while this handle lives, and OPEN_ALWAYS accepts a file
  // that is already there.
  const HANDLE h =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    busy = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED;
    return busy ? false : Failed(reason, code);
  }
  lock.handle = intptr_t(h);
  lock.file = file;
  return true;
}

void ReleaseTarget(TargetLock& lock) {
  // -1 is the handle of a default TargetLock, so releasing twice, or without a lock, does nothing.
  if (lock.handle == -1) return;
  CloseHandle(HANDLE(lock.handle));
  lock = {};
}

}  // namespace archive
