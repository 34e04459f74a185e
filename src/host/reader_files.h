#pragma once
// What the reader takes away from a window host (F12's screenshots, F11's
// recordings, the review extracts) and where it goes: each kind to the
// folder the desktop keeps for it, with a VOK folder of its own (Linux:
// XDG_PICTURES_DIR, XDG_MUSIC_DIR, XDG_DOCUMENTS_DIR as user-dirs.dirs
// names them, as xdg-user-dir reads them, else ~/Pictures, ~/Music,
// ~/Documents; Windows: the known folders Pictures, Music, Documents), or
// all into the folder of --save-dir. A file never replaces another: a name
// that is taken gets -2, -3, ... before its extension. The system's own
// calls are in reader_files_posix.cpp and reader_files_windows.cpp.
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

enum class Keepsake { kScreenshot, kRecording, kExtract };

// The folder for a kind: save_dir when given, else the desktop's.
std::filesystem::path KeepsakeFolder(Keepsake kind, const std::string& save_dir);

// Makes the folder when missing and reserves a new file there: stem +
// extension, or stem-2 + extension, ... (made empty, so that no other run
// takes it too); path is then that file, for the writer to replace. False
// with the reason.
bool ReserveFile(const std::filesystem::path& folder, std::string_view stem,
                 std::string_view extension, std::filesystem::path& path, std::string& reason);

// The path as the window's title shows it: from the home folder when it lies
// in it ("Pictures/VOK/vok-20270104-105335.png"), else whole.
std::string ShownPath(const std::filesystem::path& path);

// The value of one key of a user-dirs.dirs text ("XDG_PICTURES_DIR"), as
// xdg-user-dir reads it: "$HOME/..." from home, or an absolute path; empty
// when the key is missing or its value is neither.
std::string UserDirsValue(std::string_view text, std::string_view key, const std::string& home);

// The system's part: the user's home folder, and the desktop's folder for a
// kind (before the VOK folder is added).
std::filesystem::path HomeFolder();
std::filesystem::path DesktopFolder(Keepsake kind);

}  // namespace host
