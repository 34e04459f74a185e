#pragma once
// The host system's side of the store (export/store.h): unique folders, a
// rename that never replaces, the check that a file or folder can be
// written, and the lock that keeps a second export out of a target (file_system_posix.cpp,
// file_system_windows.cpp; CMake chooses). None of them throws.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace archive {

// A new folder in parent, named prefix and six random characters, that
// only this process can have made (mkdtemp); false with the system's
// reason.
bool MakeUniqueFolder(const std::filesystem::path& parent, std::string_view prefix,
                      std::filesystem::path& folder, std::string& reason);

// Renames from (a file or a folder) to to in one step unless something is
// at to already: then false with taken set (renameat2's RENAME_NOREPLACE,
// MoveFileExW without MOVEFILE_REPLACE_EXISTING). False with the system's
// reason otherwise.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool& taken, std::string& reason);

// Whether this process may change path (a folder: make and remove its
// entries; a file: replace it); false with the system's reason.
bool Writable(const std::filesystem::path& path, bool folder, std::string& reason);

// The lock of one target while an export writes it: on the folder itself
// when it exists (folder set), else on a lock file beside it (lock_file),
// gone again when released. Another export holding it: false with busy
// set.
struct TargetLock {
  intptr_t handle = -1;
  std::filesystem::path file;  // the lock file, when one was made
};
bool LockTarget(const std::filesystem::path& folder, const std::filesystem::path& lock_file,
                TargetLock& lock, bool& busy, std::string& reason);
void ReleaseTarget(TargetLock& lock);

}  // namespace archive
