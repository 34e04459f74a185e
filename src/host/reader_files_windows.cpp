/*
 * Asks the Windows shell for the profile folder and each kind's known folder; a kind whose folder
 * cannot be had falls back to the profile.
 */
#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>

#include "host/reader_files.h"

namespace host {
namespace {

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::filesystem::path folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path) == S_OK) folder = path;
  // Freed on failure too, where path may still be null, which CoTaskMemFree accepts.
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::filesystem::path HomeFolder() {
  return KnownFolder(FOLDERID_Profile);
}

std::filesystem::path DesktopFolder(Keepsake kind) {
  // Same order as Keepsake, whose value is the index.
  static const KNOWNFOLDERID* const kIds[] = {&FOLDERID_Pictures, &FOLDERID_Music,
                                              &FOLDERID_Documents};
  std::filesystem::path folder = KnownFolder(*kIds[int(kind)]);
  return folder.empty() ? HomeFolder() : folder;
}

}  // namespace host
