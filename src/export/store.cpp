/*
 * Decides whether an archive target can be used and puts the finished bytes there by renaming.
 * KindOfTarget picks between the two store calls, and CheckTarget is the one place that weighs
 * force, so it has to run before either of them. Both store calls fill a numbered temporary folder
 * near the destination and then rename out of it. The functions share no state; failures come back
 * as false with a message in error.
 */
#include "export/store.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace archive {
namespace {

std::string Reason(const std::error_code& ec) {
  return ec.message();
}

// Writes bytes to path in full; false with the system's reason.
bool WriteWhole(const fs::path& path, std::string_view bytes, std::string& reason) {
  // Streams keep no error code, so the reason is taken from errno; clearing it first stops an
  // older failure from being reported as this one.
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffered bytes, so a full disk may show only here; left to the destructor,
  // that failure would go unseen.
  if (out) out.close();
  if (out) return true;
  const int code = errno;
  reason = code != 0 ? std::generic_category().message(code) : std::string("write failed");
  return false;
}

// A folder of our own in parent, named stem-1, stem-2, ... (the first free).
bool MakeTemporaryFolder(const fs::path& parent, const std::string& stem, fs::path& folder,
                         std::string& error) {
  for (int n = 1; n < 1000; ++n) {
    std::error_code ec;
    const fs::path candidate = parent / (stem + "-" + std::to_string(n));
    // Creating is itself the test for a free name. False without an error means the folder already
    // exists, so the next number is tried; a real error ends the search.
    if (fs::create_directory(candidate, ec)) {
      folder = candidate;
      return true;
    }
    if (ec) {
      error = "cannot make a temporary folder in " + parent.string() + ": " + Reason(ec);
      return false;
    }
  }
  error = "cannot make a temporary folder in " + parent.string() + ": all names taken";
  return false;
}

// Writes every file below root, making its folders.
bool WriteAll(const fs::path& root, const std::vector<ArchiveFile>& files,
              const fs::path& shown_root, std::string& error) {
  // Files go below root, but messages name the path below shown_root, the place the user asked
  // for, not the temporary one.
  for (const ArchiveFile& file : files) {
    const fs::path full = root / fs::path(file.path);
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder of " + (shown_root / file.path).string() + ": " + Reason(ec);
      return false;
    }
    std::string reason;
    if (!WriteWhole(full, file.bytes, reason)) {
      error = "cannot write " + (shown_root / file.path).string() + ": " + reason;
      return false;
    }
  }
  return true;
}

// What stands in the way of writing file below dir: a symbolic link on the
// way, a file where a folder is needed, a folder where the file goes.
bool InTheWay(const fs::path& dir, const std::string& file, std::string& error) {
  fs::path at = dir;
  const fs::path relative(file);
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    at /= *part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    // Nothing exists below a missing component, so the rest of the path is free.
    if (!fs::exists(status)) return false;
    const bool last = std::next(part) == relative.end();
    if (fs::is_symlink(status)) {
      error = "refusing to write through the symbolic link " + at.string();
    } else if (!last && !fs::is_directory(status)) {
      error = at.string() + " is in the way: the archive needs a folder there";
    } else if (last && !fs::is_regular_file(status)) {
      error = at.string() + " is in the way: the archive writes a file there";
    } else {
      continue;
    }
    return true;
  }
  return false;
}

// "out/" has an empty last component, so its parent path "out" is used; otherwise the extension
// and the temporary folder's stem would come from an empty name.
fs::path Named(const fs::path& target) {
  return target.has_filename() ? target : target.parent_path();
}

}  // namespace

TargetKind KindOfTarget(const fs::path& target) {
  std::string extension = Named(target).extension().string();
  for (char& c : extension) c = char(std::tolower(uint8_t(c)));
  return extension == ".zip" ? TargetKind::kZip : TargetKind::kFolder;
}

bool CheckTarget(const fs::path& target, bool force, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (!fs::exists(status)) {
    // A target that does not exist yet may be reported with this code, which is no failure; other
    // codes mean its state is unknown.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      error = "cannot look at " + target.string() + ": " + Reason(ec);
      return false;
    }
    // A folder is made with its parents; a ZIP file goes into a folder
    // that is there.
    const fs::path parent = fs::absolute(target, ec).parent_path();
    if (KindOfTarget(target) == TargetKind::kZip && !fs::is_directory(parent, ec)) {
      error = "cannot write " + target.string() + ": there is no folder " + parent.string();
      return false;
    }
    return true;
  }
  if (KindOfTarget(target) == TargetKind::kZip) {
    if (fs::is_directory(status)) {
      error = target.string() + " is a folder, not a ZIP file";
      return false;
    }
    if (!force) {
      error = target.string() + " exists (--force replaces it)";
      return false;
    }
    return true;
  }
  if (!fs::is_directory(status)) {
    error = target.string() + " is not a folder";
    return false;
  }
  // Opened even with force, so that an unreadable folder is refused before the work starts.
  fs::directory_iterator entries(target, ec);
  if (ec) {
    error = "cannot read the folder " + target.string() + ": " + Reason(ec);
    return false;
  }
  if (!force && entries != fs::directory_iterator()) {
    error = target.string() + " is not empty (--force writes into it all the same)";
    return false;
  }
  return true;
}

bool StoreFolder(const fs::path& target, const std::vector<ArchiveFile>& files,
                 std::string& error) {
  const fs::path dir = Named(target);
  std::error_code ec;
  const bool existing = fs::is_directory(dir, ec);
  // A new folder is built beside its place and renamed into it; its
  // missing parents are made first (and removed again on a failure).
  std::vector<fs::path> made;
  if (!existing) {
    // Made absolute because a bare "out" has no parent path to climb.
    for (fs::path p = fs::absolute(dir, ec).parent_path(); !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
      // Inserting in front puts the outermost folder first, the order of creation: with a missing,
      // "a/b/c" gives a, then a/b.
      made.insert(made.begin(), p);
      // The root is its own parent, so without this the loop could not end there.
      if (p == p.parent_path()) break;
    }
    for (const fs::path& p : made) {
      if (!fs::create_directory(p, ec) && ec) {
        error = "cannot create " + p.string() + ": " + Reason(ec);
        // Innermost first, since remove deletes a folder only when it is empty. The message is
        // built before this, as ec is reused.
        for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
        return false;
      }
    }
  }
  const auto undo_parents = [&] {
    std::error_code ignored;
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ignored);
  };
  // Near the destination, because a rename cannot cross file systems.
  const fs::path parent = existing ? dir : fs::absolute(dir, ec).parent_path();
  const std::string stem = existing ? ".vok-export" : "." + dir.filename().string() + ".part";
  fs::path temporary;
  if (!MakeTemporaryFolder(parent, stem, temporary, error)) {
    undo_parents();
    return false;
  }
  // The temporary folder goes first: while it is there, the parents made for it are not empty and
  // would stay.
  const auto give_up = [&] {
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    undo_parents();
    return false;
  };
  if (!WriteAll(temporary, files, dir, error)) return give_up();
  if (!existing) {
    // This one rename makes the whole archive appear under its final name.
    fs::rename(temporary, dir, ec);
    if (ec) {
      error = "cannot move the archive into " + dir.string() + ": " + Reason(ec);
      return give_up();
    }
    return true;
  }
  // Into an existing folder: nothing moves until every file has its place.
  for (const ArchiveFile& file : files) {
    if (InTheWay(dir, file.path, error)) return give_up();
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path to = dir / fs::path(files[i].path);
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::rename(temporary / fs::path(files[i].path), to, ec);
    if (ec) {
      // No give_up here: files already replaced cannot be restored, and the temporary folder holds
      // the only copies of the rest. i counts the files moved so far.
      error = "cannot move " + to.string() + " into place: " + Reason(ec) + " (" +
              std::to_string(i) + " of " + std::to_string(files.size()) +
              " files replaced; the others are in " + temporary.string() + ")";
      return false;
    }
  }
  // Only emptied subfolders remain by now, so a failure to remove them does not fail the export.
  fs::remove_all(temporary, ec);
  return true;
}

bool StoreFile(const fs::path& target, std::string_view bytes, std::string& error) {
  std::error_code ec;
  // Made absolute so that a bare "a.zip" has a parent folder to hold ".a.zip.part-1".
  const fs::path file = fs::absolute(target, ec);
  fs::path temporary;
  if (!MakeTemporaryFolder(file.parent_path(), "." + file.filename().string() + ".part", temporary,
                           error)) {
    return false;
  }
  const fs::path written = temporary / file.filename();
  std::string reason;
  bool ok = WriteWhole(written, bytes, reason);
  if (ok) {
    fs::rename(written, file, ec);
    if (ec) error = "cannot move " + target.string() + " into place: " + Reason(ec);
    ok = !ec;
  } else {
    error = "cannot write " + target.string() + ": " + reason;
  }
  // Runs after success and failure alike; it overwrites ec, so ok and error are settled before it.
  fs::remove_all(temporary, ec);
  return ok;
}

}  // namespace archive
