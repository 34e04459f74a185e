#pragma once
// Where the archive goes, all or nothing. A target is claimed first: its
// missing parents made, a lock taken that refuses a second export into it,
// and checked. Its files are then written in full into a temporary folder
// (beside a new DIR, inside an existing one, beside a FILE.zip) and moved
// into place by rename only once all are written: a new DIR or FILE.zip in
// one rename that never replaces what another program put there meanwhile
// (without force); into an existing DIR file by file, only once every file
// has its place and every folder and file on the way can be written, the
// replaced files kept aside until the last move succeeded and moved back
// if one fails. A failure or a quit request before the end removes every
// temporary folder and leaves the target as it was, with one line naming
// the file and the system's reason. Paths come from UTF-8
// (export/file_system.h) and are shown quoted (host/quoted.h).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "export/file_system.h"

namespace archive {

struct ArchiveFile {
  std::string path;  // relative, with "/"
  std::string bytes;
};

enum class TargetKind : uint8_t { kFolder, kZip };

// A target ending in ".zip" (any case) is a ZIP file, anything else a folder.
TargetKind KindOfTarget(const std::filesystem::path& target);

// A path as the export's messages show it.
std::string Shown(const std::filesystem::path& path);

// One export's target, from its claim to its end.
struct Destination {
  std::filesystem::path path;   // as given
  std::filesystem::path place;  // absolute, without a trailing separator
  TargetKind kind = TargetKind::kFolder;
  bool force = false;
  bool existing = false;                    // a folder that is there
  std::vector<std::filesystem::path> made;  // its missing parents, made for it
  TargetLock lock;
};

// Claims path for an export: one of the export's codes (export.h), and why
// when it is not 0. Refused when it is not a folder (a ZIP target: is one,
// names a folder, or its folder is missing), cannot be read, holds anything
// (a ZIP target: exists) and force is not set, or another export holds it.
int ClaimTarget(const std::filesystem::path& path, bool force, Destination& target,
                std::string& error);
// Ends the claim: the lock, and the parents made for it unless written.
void EndClaim(Destination& target, bool written);

// A folder of the export's own for the program's files (bytes of them),
// under TMPDIR (the system's temporary folder) when it is there and takes
// them, else beside the target; false naming each place and its reason.
bool MakeWorkFolder(const Destination& target, uint64_t bytes, std::filesystem::path& folder,
                    std::string& error);

// The archive put in place: one of the export's codes, and why. stop is
// a quit request: the store ends as if it failed, with no message.
int StoreFolder(const Destination& target, const std::vector<ArchiveFile>& files,
                const std::atomic<bool>& stop, std::string& error);
// A ZIP target: the bytes of the whole file.
int StoreFile(const Destination& target, std::string_view bytes, const std::atomic<bool>& stop,
              std::string& error);

}  // namespace archive
