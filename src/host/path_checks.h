#pragma once
// What the host system says of an output path before a headless run writes
// to it (headless.cpp's checks), and a new file made for the reader
// (reader_files.h). FolderWritable and CreateNewFile are the same everywhere
// (path_checks.cpp); the rest is the host system's own:
// path_checks_posix.cpp, path_checks_windows.cpp.
#include <filesystem>
#include <string>

namespace host {

// Whether a file can be made in folder: one is made and removed again;
// false with the system's reason.
bool FolderWritable(const std::filesystem::path& folder, std::string& reason);
// Makes path as a new, empty file, never opening one that is there (then
// taken is set); false with the system's reason. The name is UTF-8.
bool CreateNewFile(const std::string& path, bool& taken, std::string& reason);
// Whether an existing file opens for writing (without truncating it, and
// without waiting for a pipe's reader); false with the system's reason.
bool FileWritable(const std::string& path, std::string& reason);
// A name that every path of one existing file shares (its hard links too),
// empty when nothing is there.
std::string FileIdentity(const std::string& path);

}  // namespace host
