/*
 * Puts a finished archive on disk as a folder or a single file, so that a failure or a quit
 * request does not leave a half-written one in the target's place. ClaimTarget comes first: it
 * fills the Destination that the other steps read (place, kind, force, existing), makes missing
 * parents and takes the lock. StoreFolder and StoreFile then write into a temporary folder near
 * the target and rename the result into place; MakeWorkFolder finds scratch space for the program
 * itself. EndClaim closes a successful claim, giving up the lock and, if nothing was written, the
 * folders made for it.
 */
#include "export/store.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

#include "export/export.h"
#include "host/path_checks.h"
#include "host/quoted.h"
#include "pc/utf8_path.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

// Writes bytes to path in full; false with the system's reason.
bool WriteWhole(const fs::path& path, std::string_view bytes, std::string& reason) {
  // Cleared so that a code left by an earlier call is not reported as this one's. The stream is
  // closed before the last test because buffered bytes may reach the disk only then, and a full
  // disk would otherwise go unnoticed.
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
  if (out) out.close();
  if (out) return true;
  const int code = errno;
  reason = code != 0 ? std::generic_category().message(code) : std::string("write failed");
  return false;
}

fs::path Named(const fs::path& target) {
  // A path ending in a separator has an empty filename: "out/" becomes "out", so that extension
  // and parent are those of the folder meant.
  return target.has_filename() ? target : target.parent_path();
}

bool Exists(const fs::path& path) {
  // The link itself is looked at, not what it points to, so a link to nothing still counts as
  // being there.
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Writes every file below root, making its folders; shown is the target as
// the messages name it.
int WriteAll(const fs::path& root, const std::vector<ArchiveFile>& files, const fs::path& shown,
             const std::atomic<bool>& stop, std::string& error) {
  for (const ArchiveFile& file : files) {
    // The request is looked at between files and once more after the last. What was written so far
    // stays behind, and StoreFolder removes it with the temporary folder.
    if (stop) return kExportInterrupted;
    const fs::path full = root / pc::PathFromUtf8(file.path);
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder of " + Shown(shown / pc::PathFromUtf8(file.path)) + ": " +
              ec.message();
      return kExportFailed;
    }
    std::string reason;
    if (!WriteWhole(full, file.bytes, reason)) {
      error = "cannot write " + Shown(shown / pc::PathFromUtf8(file.path)) + ": " + reason;
      return kExportFailed;
    }
  }
  return stop ? kExportInterrupted : kExportWritten;
}

// What keeps file from its place below dir: a symbolic link on the way, a
// file where a folder is needed, a folder where the file goes, a file or a
// folder that cannot be changed (folders already checked in checked).
bool InTheWay(const fs::path& dir, const fs::path& shown, const std::string& file,
              std::set<fs::path>& checked, std::string& error) {
  fs::path at = dir, folder = dir, shown_at = shown, shown_folder = shown;
  const fs::path relative = pc::PathFromUtf8(file);
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    at /= *part;
    shown_at /= *part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    // Below a missing part there is nothing to check. folder is then the deepest folder that
    // exists, where the next entry would be made: for images/a.png it is dir/images if that is
    // there, else dir.
    if (!fs::exists(status)) break;
    const bool last = std::next(part) == relative.end();
    std::string reason;
    if (fs::is_symlink(status)) {
      error = "refusing to write through the symbolic link " + Shown(shown_at);
    } else if (!last && !fs::is_directory(status)) {
      error = Shown(shown_at) + " is in the way: the archive needs a folder there";
    } else if (last && !fs::is_regular_file(status)) {
      error = Shown(shown_at) + " is in the way: the archive writes a file there";
    } else if (last && !Writable(at, false, reason)) {
      error = "cannot replace " + Shown(shown_at) + ": " + reason;
    } else {
      if (!last) {
        folder = at;
        shown_folder = shown_at;
      }
      continue;
    }
    return true;
  }
  std::string reason;
  // insert tells whether the folder is new to the set, so each is tested for writing once.
  // Skipping a known one is sound because a failed test ends the caller's loop at once.
  if (checked.insert(folder).second && !Writable(folder, true, reason)) {
    error = "cannot write into the folder " + Shown(shown_folder) + ": " + reason;
    return true;
  }
  return false;
}

// Moves the files written below temporary into dir, each by rename, a file
// it replaces first moved to a folder of its own (kept); on a failure or a
// quit request every file moved is taken out again, the replaced ones put
// back and the folders made removed.
class Replacement {
 public:
  Replacement(const Destination& target, const fs::path& temporary)
      : dir_(target.place), shown_(Named(target.path)), temporary_(temporary) {}

  // Meant for one run of an object, since moved_ and made_ gather what Undo has to take back. A
  // quit request is seen before each move but not after the last, when the archive is complete.
  // The replaced files are deleted only after every new one is in place, and a failure to clean up
  // does not change the result.
  int Run(const std::vector<ArchiveFile>& files, const std::atomic<bool>& stop,
          std::string& error) {
    for (const ArchiveFile& file : files) {
      if (stop) return Undo(kExportInterrupted, error);
      const fs::path relative = pc::PathFromUtf8(file.path);
      std::string reason;
      if (!MakeParents(relative, reason) || !Move(relative, reason)) {
        error = "cannot move " + Shown(shown_ / relative) + " into place: " + reason;
        return Undo(kExportFailed, error);
      }
    }
    std::error_code ec;
    fs::remove_all(temporary_, ec);
    if (!kept_.empty()) fs::remove_all(kept_, ec);
    return kExportWritten;
  }

 private:
  // replaced tells Undo that the old file waits under kept_ at the same relative path.
  struct Moved {
    fs::path relative;
    bool replaced = false;
  };

  bool MakeParents(const fs::path& relative, std::string& reason) {
    fs::path at = dir_;
    for (const fs::path& part : relative.parent_path()) {
      at /= part;
      if (Exists(at)) continue;
      std::error_code ec;
      // Without an error, false means that the folder appeared since the look above. That counts
      // as a failure, so made_ holds only folders made by this run and Undo does not remove
      // another program's.
      if (!fs::create_directory(at, ec)) {
        reason = ec ? ec.message() : "a folder was in the way";
        return false;
      }
      made_.push_back(at);
    }
    return true;
  }

  bool Move(const fs::path& relative, std::string& reason) {
    std::error_code ec;
    const fs::path to = dir_ / relative;
    Moved moved{relative, Exists(to)};
    if (moved.replaced) {
      // The folder for replaced files is made at the first one, so kept_ stays empty when nothing
      // is replaced. It lies inside dir_, beside the files it takes, so that they can be renamed
      // into it instead of copied.
      if (kept_.empty() && !MakeUniqueFolder(dir_, ".vok-replaced-", kept_, reason)) return false;
      fs::create_directories((kept_ / relative).parent_path(), ec);
      if (!ec) fs::rename(to, kept_ / relative, ec);
      if (ec) {
        reason = ec.message();
        return false;
      }
    }
    fs::rename(temporary_ / relative, to, ec);
    if (ec) {
      reason = ec.message();
      if (moved.replaced) fs::rename(kept_ / relative, to, ec);
      return false;
    }
    // Recorded only after the new file has arrived, because Undo deletes the file at the target of
    // each entry.
    moved_.push_back(moved);
    return true;
  }

  // Everything as it was before the first move; code, and in error what
  // could not be put back.
  int Undo(int code, std::string& error) {
    // Each new file is removed before the old one is renamed back to its place. A failure does not
    // stop the loop, so as much as possible is restored; only the first is kept for the message.
    std::string lost;
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
      const fs::path to = dir_ / it->relative;
      std::error_code ec;
      fs::remove(to, ec);
      if (!ec && it->replaced) fs::rename(kept_ / it->relative, to, ec);
      if (ec && lost.empty()) lost = Shown(shown_ / it->relative) + ": " + ec.message();
    }
    std::error_code ec;
    // Newest first, so that a folder inside another goes before it. remove takes only empty
    // folders, so one that has gained other files stays.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(*it, ec);
    fs::remove_all(temporary_, ec);
    if (lost.empty()) {
      if (!kept_.empty()) fs::remove_all(kept_, ec);
      if (code == kExportFailed) error += " (nothing was replaced)";
    } else {
      // kept_ is left on disk here, as it may hold the only copy of a replaced file, and the
      // message says where it is. Even an interrupted run then ends as failed; its error is still
      // empty, so no "; " is put in front.
      error += (error.empty() ? "" : "; ") + std::string("cannot put back ") + lost +
               " (the replaced files are in " + Shown(kept_) + ")";
      code = kExportFailed;
    }
    return code;
  }

  const fs::path dir_, shown_, temporary_;
  fs::path kept_;
  std::vector<Moved> moved_;
  std::vector<fs::path> made_;
};

// Makes the missing parents of place, oldest first, into made.
bool MakeParents(const fs::path& place, std::vector<fs::path>& made, std::string& error) {
  std::vector<fs::path> missing;
  // Climbs until something exists and puts each find in front. If only /a is there, /a/b/c/d gives
  // /a/b and /a/b/c; the target itself is not made. A root is its own parent, so the break inside
  // keeps a missing one from looping for ever.
  for (fs::path p = place.parent_path(); !p.empty() && !Exists(p); p = p.parent_path()) {
    missing.insert(missing.begin(), p);
    if (p == p.parent_path()) break;
  }
  for (const fs::path& p : missing) {
    std::error_code ec;
    if (!fs::create_directory(p, ec)) {
      error = "cannot create " + Shown(p) + ": " + (ec ? ec.message() : "a file is in the way");
      return false;
    }
    made.push_back(p);
  }
  return true;
}

// The checks of a claimed target (locked: nothing else changes it).
int CheckTarget(Destination& target, std::string& error) {
  // Reset on each call, since ClaimTarget checks twice; it becomes true only for a folder that may
  // be written into. kExportWritten means here that nothing speaks against the target. Unlike the
  // checks in InTheWay, this one follows a symbolic link to what it names.
  target.existing = false;
  std::error_code ec;
  const fs::file_status status = fs::status(target.place, ec);
  const std::string shown = Shown(target.path);
  if (!fs::exists(status)) {
    if (ec && ec != std::errc::no_such_file_or_directory) {
      error = "cannot look at " + shown + ": " + ec.message();
      return kExportRefused;
    }
    return kExportWritten;
  }
  if (target.kind == TargetKind::kZip) {
    if (fs::is_directory(status)) {
      error = shown + " is a folder, not a ZIP file";
      return kExportRefused;
    }
    if (!target.force) {
      error = shown + " exists (--force replaces it)";
      return kExportRefused;
    }
    return kExportWritten;
  }
  if (!fs::is_directory(status)) {
    error = shown + " is not a folder";
    return kExportRefused;
  }
  fs::directory_iterator entries(target.place, ec);
  if (ec) {
    error = "cannot read the folder " + shown + ": " + ec.message();
    return kExportRefused;
  }
  // An iterator equal to the end right away means an empty folder, which needs no --force.
  if (!target.force && entries != fs::directory_iterator()) {
    error = shown + " is not empty (--force writes into it all the same)";
    return kExportRefused;
  }
  target.existing = true;
  return kExportWritten;
}

}  // namespace

TargetKind KindOfTarget(const fs::path& target) {
  // Only the name decides, not what is on disk: "a.ZIP" is a ZIP file, and so is "a.zip/", which
  // ClaimTarget then refuses for its separator. The cast to uint8_t is needed because tolower must
  // not be given a negative value.
  std::string extension = pc::Utf8FromPath(Named(target).extension());
  for (char& c : extension) c = char(std::tolower(uint8_t(c)));
  return extension == ".zip" ? TargetKind::kZip : TargetKind::kFolder;
}

std::string Shown(const fs::path& path) {
  return host::QuotedPath(pc::Utf8FromPath(path));
}

int ClaimTarget(const fs::path& path, bool force, Destination& target, std::string& error) {
  target.path = path;
  target.force = force;
  target.kind = KindOfTarget(path);
  if (target.kind == TargetKind::kZip && !path.has_filename()) {
    error = Shown(path) + " ends in a folder separator: a ZIP file is named without one";
    return kExportRefused;
  }
  std::error_code ec;
  // Made absolute so that a bare name has a parent too: "a.zip" gets the current folder.
  target.place = fs::absolute(Named(path), ec);
  if (ec) {
    error = "cannot look at " + Shown(path) + ": " + ec.message();
    return kExportRefused;
  }
  const fs::path parent = target.place.parent_path();
  if (target.kind == TargetKind::kZip && !fs::is_directory(parent, ec)) {
    error = "cannot write " + Shown(path) + ": there is no folder " + Shown(parent);
    return kExportRefused;
  }
  // A folder is made with its parents; a ZIP file goes into a folder that
  // is there.
  if (!MakeParents(target.place, target.made, error)) {
    EndClaim(target, false);
    return kExportFailed;
  }
  // Checked before the lock (what it finds says more than a lock that
  // cannot be had) and again once no other export can change it.
  if (const int code = CheckTarget(target, error); code != kExportWritten) {
    EndClaim(target, false);
    return code;
  }
  const bool folder = target.existing;
  // The lock file lies beside the target and is hidden by its leading dot: /out/a.zip has
  // /out/.a.zip.lock.
  const fs::path lock_file =
      parent / pc::PathFromUtf8("." + pc::Utf8FromPath(target.place.filename()) + ".lock");
  bool busy = false;
  std::string reason;
  if (!LockTarget(folder ? target.place : fs::path(), lock_file, target.lock, busy, reason)) {
    error = busy     ? "another export is writing " + Shown(path) + " (it is left to that one)"
            : folder ? "cannot lock " + Shown(path) + ": " + reason
                     : "cannot write into the folder " + Shown(parent) + ": " + reason;
    EndClaim(target, false);
    return busy ? kExportRefused : kExportFailed;
  }
  // Another export may have finished between the first check and the lock, so existing and the
  // need for --force are settled anew. On success the lock stays held and the caller has to call
  // EndClaim; on a failure it has been called already.
  const int code = CheckTarget(target, error);
  if (code != kExportWritten) EndClaim(target, false);
  return code;
}

void EndClaim(Destination& target, bool written) {
  // The folders go newest first, and only while empty, so one that others have used since stays.
  // The list is cleared so that a second call removes nothing.
  ReleaseTarget(target.lock);
  std::error_code ec;
  if (!written) {
    for (auto it = target.made.rbegin(); it != target.made.rend(); ++it) fs::remove(*it, ec);
  }
  target.made.clear();
}

bool MakeWorkFolder(const Destination& target, uint64_t bytes, fs::path& folder,
                    std::string& error) {
  // The temporary folder is tried first, then a place in or beside the target. temp_directory_path
  // returns an empty path on failure, and ec then holds the reason that the first turn of the loop
  // reports.
  std::error_code ec;
  const char* tmpdir = std::getenv("TMPDIR");
  const fs::path temporary = fs::temp_directory_path(ec);
  const struct {
    fs::path parent;
    std::string name;
    const char* prefix;
  } places[] = {
      {temporary, tmpdir && *tmpdir ? "TMPDIR " + host::QuotedPath(tmpdir) : "the temporary folder",
       "vok-export-"},
      {target.existing ? target.place : target.place.parent_path(),
       (target.existing ? "in " : "beside ") + Shown(target.path), ".vok-work-"},
  };
  std::string why;
  for (const auto& place : places) {
    std::string reason;
    if (place.parent.empty()) {
      reason = ec.message();
    } else if (MakeUniqueFolder(place.parent, place.prefix, folder, reason)) {
      const fs::space_info space = fs::space(folder, ec);
      if (!host::FolderWritable(folder, reason)) {
      } else if (!ec && space.available < bytes) {
        reason = "only " + std::to_string(space.available / 1024) + " KB free of the " +
                 std::to_string(bytes / 1024) + " KB the program writes";
      } else {
        return true;
      }
      // A rejected folder is removed and its name cleared, so folder is empty when no place will
      // do. On success it belongs to the caller, who has to remove it.
      fs::remove_all(folder, ec);
      folder.clear();
    }
    why += (why.empty() ? "" : "; ") + place.name + ": " + reason;
  }
  error = "cannot make a work folder (" + why + ")";
  return false;
}

int StoreFolder(const Destination& target, const std::vector<ArchiveFile>& files,
                const std::atomic<bool>& stop, std::string& error) {
  const fs::path& dir = target.place;
  const fs::path shown = Named(target.path);
  std::error_code ec;
  // A new folder is built beside its place and renamed into it.
  const fs::path parent = target.existing ? dir : dir.parent_path();
  const std::string prefix =
      target.existing ? ".vok-export-" : "." + pc::Utf8FromPath(dir.filename()) + ".part-";
  fs::path temporary;
  std::string reason;
  if (!MakeUniqueFolder(parent, prefix, temporary, reason)) {
    error = "cannot make a temporary folder in " + Shown(target.existing ? shown : parent) + ": " +
            reason;
    return kExportFailed;
  }
  const auto give_up = [&](int code) {
    fs::remove_all(temporary, ec);
    return code;
  };
  const int code = WriteAll(temporary, files, shown, stop, error);
  if (code != kExportWritten) return give_up(code);
  if (!target.existing) {
    bool taken = false;
    // A new archive appears in one step, with all its files. A folder that someone made there in
    // the meantime is refused, not overwritten.
    if (RenameNoReplace(temporary, dir, taken, reason)) return kExportWritten;
    error = taken ? Shown(shown) + " was made by another program while the archive was written"
                  : "cannot move the archive into " + Shown(shown) + ": " + reason;
    return give_up(taken ? kExportRefused : kExportFailed);
  }
  // Into an existing folder: nothing moves until every file has its place.
  std::set<fs::path> checked;
  for (const ArchiveFile& file : files) {
    if (InTheWay(dir, shown, file.path, checked, error)) return give_up(kExportFailed);
  }
  // Replacement removes the temporary folder itself, on success as well as in Undo, so give_up is
  // not needed here.
  return Replacement(target, temporary).Run(files, stop, error);
}

int StoreFile(const Destination& target, std::string_view bytes, const std::atomic<bool>& stop,
              std::string& error) {
  const fs::path& file = target.place;
  const fs::path parent = file.parent_path();
  fs::path temporary;
  std::string reason;
  if (!MakeUniqueFolder(parent, "." + pc::Utf8FromPath(file.filename()) + ".part-", temporary,
                        reason)) {
    error = "cannot make a temporary folder in " + Shown(parent) + ": " + reason;
    return kExportFailed;
  }
  // Written in a folder of its own, the file can already bear its final name without touching the
  // one it may replace.
  const fs::path written = temporary / file.filename();
  int code = kExportWritten;
  if (!WriteWhole(written, bytes, reason)) {
    error = "cannot write " + Shown(target.path) + ": " + reason;
    code = kExportFailed;
  } else if (stop) {
    // The only look at the quit request: once the rename below has begun, the export is carried
    // through.
    code = kExportInterrupted;
  } else if (target.force) {
    std::error_code ec;
    fs::rename(written, file, ec);
    if (ec) error = "cannot move " + Shown(target.path) + " into place: " + ec.message();
    if (ec) code = kExportFailed;
  } else {
    bool taken = false;
    if (!RenameNoReplace(written, file, taken, reason)) {
      error = taken ? Shown(target.path) +
                          " was made by another program while the archive was written "
                          "(--force replaces it)"
                    : "cannot move " + Shown(target.path) + " into place: " + reason;
      code = taken ? kExportRefused : kExportFailed;
    }
  }
  // Reached on success and failure alike: after a rename only an empty folder is left, otherwise
  // the unused file goes with it. Its own error does not alter code.
  std::error_code ec;
  fs::remove_all(temporary, ec);
  return code;
}

}  // namespace archive
