#pragma once
// Where the archive goes, all or nothing: its files are written in full into
// a temporary folder first (beside a new DIR, inside an existing one, beside
// a FILE.zip) and moved into place by rename only once all are written; a
// failure before that removes the temporary folder and leaves the target as
// it was, with one line naming the file and the system's reason.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct ArchiveFile {
  std::string path;  // relative, with "/"
  std::string bytes;
};

enum class TargetKind : uint8_t { kFolder, kZip };

// A target ending in ".zip" (any case) is a ZIP file, anything else a folder.
TargetKind KindOfTarget(const std::filesystem::path& target);

// Whether target may be written, before any work: false with the reason
// when it is not a folder (a ZIP target: is one, or its folder is missing),
// cannot be read, or holds anything (a ZIP target: exists) and force is not
// set.
bool CheckTarget(const std::filesystem::path& target, bool force, std::string& error);

// A folder target: files into target (made when missing, with its parents);
// with force, files of the same names are replaced and others left alone.
bool StoreFolder(const std::filesystem::path& target, const std::vector<ArchiveFile>& files,
                 std::string& error);
// A ZIP target: the bytes of the whole file.
bool StoreFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);

}  // namespace archive
