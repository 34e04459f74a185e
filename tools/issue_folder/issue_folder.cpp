/*
 * Walks an issue's folder two levels deep and sorts what it meets into files with a kind and
 * problems with a reason. The top-level loop passes each visible name through Resolve, which
 * settles links and the entry's type, and then lists it, goes down into a known subfolder or
 * reports it. Walker holds a reference to the IssueFolder being built, so both of its lists fill
 * as the walk goes on and one refused entry does not stop the rest. Of and Find later hand out
 * pointers into the list of files.
 */
#include "issue_folder.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// What the folder's top level holds, and what each of its subfolders does.
struct SubfolderRule {
  const char* name;
  FileKind kind;
  const char* form;  // how its files are named, for the message
};
constexpr SubfolderRule kSubfolders[] = {
    {"reviews", FileKind::kReview, "reviews are named NN-*.txt (two digits: the record order)"},
    {"articles", FileKind::kArticle, "pages are named NNN-*.txt (NNN the page code)"},
    {"ansi", FileKind::kScreen, "screens are named NNN-*.ans (NNN the page code)"},
    {"art", FileKind::kArt,
     "art/ holds background.png, intro_logo.png, advert.png, glyphs-5x5.txt, glyphs-6x6.txt "
     "and balls.txt"},
    {"music", FileKind::kSong, "music/ holds the song, vok.mod"},
};
constexpr const char* kArtFiles[] = {"background.png", "intro_logo.png", "advert.png",
                                     "glyphs-5x5.txt", "glyphs-6x6.txt", "balls.txt"};
constexpr const char* kTopForm =
    "an issue's folder holds issue.txt, README.md, reviews/, articles/, ansi/, art/ and music/";

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "NN-*.ext" with `digits` digits.
bool Numbered(std::string_view name, size_t digits, std::string_view ext) {
  // The length is tested first, so that name[digits] is in range. The test is strict and so asks
  // for at least one character after the dash: with two digits and ".txt" the fixed parts take 7,
  // so "01-.txt" fails and "01-a.txt" with 8 passes.
  return name.size() > digits + 1 + ext.size() && Digits(name.substr(0, digits)) &&
         name[digits] == '-' && name.ends_with(ext);
}

// The kind of a file `name` of the subfolder, or kIgnored with `why` set,
// or false when the build would leave out a file the editor meant to be in.
bool KindIn(const SubfolderRule& folder, std::string_view name, FileKind& kind, std::string& why) {
  // Tested before the folder's own form, so a build file is accepted as ignored in each of the
  // subfolders.
  if (name == "CMakeLists.txt") {
    kind = FileKind::kIgnored;
    why = "the engine's build file";
    return true;
  }
  kind = folder.kind;
  switch (folder.kind) {
    case FileKind::kReview:
      return Numbered(name, 2, ".txt");
    case FileKind::kArticle:
      return Numbered(name, 3, ".txt");
    case FileKind::kScreen:
      return Numbered(name, 3, ".ans");
    case FileKind::kArt:
      if (name == "README.md") {
        kind = FileKind::kIgnored;
        why = "the art's notes";
        return true;
      }
      return std::find(std::begin(kArtFiles), std::end(kArtFiles), name) != std::end(kArtFiles);
    // Of the kinds in kSubfolders, the song is the one left for this case.
    default:
      return name == "vok.mod";
  }
}

enum class Entry { kFile, kFolder, kRefused };

struct Walker {
  IssueFolder& folder;
  // Has to be canonical, because Resolve compares it part by part with the canonical target of a
  // link.
  fs::path root;  // the folder's own path, links resolved

  void Problem(const std::string& name, const std::string& message) {
    folder.problems.push_back({(folder.dir / name).string(), 0, 0, message});
  }

  // What the entry `name` of the folder is; refused (with the reason) for a
  // name the build cannot carry, a link out of the folder, to nothing or in
  // a loop, or anything but a plain file or a folder.
  Entry Resolve(const std::string& name) {
    const fs::path path = folder.dir / name;
    // The slash is not among the refused characters, so a name such as "reviews/01-a.txt" can be
    // tested whole.
    if (const size_t bad = UnsafeNameChar(name); bad != std::string::npos) {
      Problem(name, std::string("its name holds '") + name[bad] +
                        "', which the build cannot carry: rename it");
      return Entry::kRefused;
    }
    std::error_code error;
    // symlink_status looks at the link itself, while the fs::status call further down follows it;
    // both are needed to judge first where a link leads and then what it leads to.
    const fs::file_status link = fs::symlink_status(path, error);
    if (error) {
      Problem(name, "cannot be read: " + error.message());
      return Entry::kRefused;
    }
    if (fs::is_symlink(link)) {
      const fs::path target = fs::canonical(path, error);
      if (error) {
        Problem(name, "is a link to nothing, or one of a loop of links: copy the file in instead");
        return Entry::kRefused;
      }
      // The paths are compared by whole components, not by characters, so a target in /work/issue2
      // does not pass as being inside /work/issue. The target is inside when every component of
      // root has been matched.
      const auto [end, _] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
      if (end != root.end()) {
        Problem(name, "is a link out of the issue's folder (to " + target.string() +
                          "): copy the file in instead");
        return Entry::kRefused;
      }
    }
    const fs::file_status status = fs::status(path, error);
    if (!error && fs::is_directory(status)) return Entry::kFolder;
    if (!error && fs::is_regular_file(status)) return Entry::kFile;
    Problem(name, "is not a plain file (a device, a pipe or a socket): an issue is made of files");
    return Entry::kRefused;
  }

  void Add(const std::string& name, FileKind kind, const std::string& why = "") {
    // Ignored entries skip the size test: their limit is 0, which would refuse any file with
    // content, and some of them are folders.
    if (kind != FileKind::kIgnored) {
      std::error_code error;
      const uintmax_t size = fs::file_size(folder.dir / name, error);
      if (error) {
        Problem(name, "cannot be read: " + error.message());
        return;
      }
      // A file of exactly the limit is accepted: an article may have 65535 bytes, but not 65536.
      if (size > MaxBytes(kind)) {
        Problem(name, "is " + std::to_string(size) + " bytes, more than a " + KindName(kind) +
                          " can be (at most " + std::to_string(MaxBytes(kind)) + ")");
        return;
      }
    }
    folder.files.push_back({folder.dir / name, name, kind, why});
  }

  // The names in a folder of the issue, sorted; false when it cannot be read.
  bool Names(const std::string& sub, std::vector<std::string>& names) {
    std::error_code error;
    // An empty `sub` means the top level. If opening fails, `error` is set, the loop is skipped
    // and the test after it reports the failure, as it does for a failure midway.
    fs::directory_iterator it(sub.empty() ? folder.dir : folder.dir / sub, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
      names.push_back(it->path().filename().string());
    }
    if (error) {
      Problem(sub, "cannot be read: " + error.message());
      return false;
    }
    // A directory is listed in no particular order; sorting here makes the problems come out in
    // the same order on each run.
    std::sort(names.begin(), names.end());
    return true;
  }

  void Subfolder(const SubfolderRule& rule) {
    std::vector<std::string> names;
    if (!Names(rule.name, names)) return;
    for (const std::string& leaf : names) {
      const std::string name = std::string(rule.name) + "/" + leaf;
      // Hidden names are set aside before Resolve, so a hidden link that leads nowhere is listed
      // as ignored instead of being a problem.
      if (leaf[0] == '.') {
        Add(name, FileKind::kIgnored, "hidden (its name begins with \".\")");
        continue;
      }
      const Entry entry = Resolve(name);
      if (entry == Entry::kRefused) continue;
      FileKind kind = FileKind::kIgnored;
      std::string why;
      if (entry == Entry::kFolder) {
        Problem(name, std::string("is a folder; the build reads none inside ") + rule.name + "/ (" +
                          rule.form + ")");
      } else if (!KindIn(rule, leaf, kind, why)) {
        Problem(name, std::string("is left out by the build: ") + rule.form);
      } else {
        Add(name, kind, why);
      }
    }
  }
};

}  // namespace

// Returns the index, not a flag, so that the callers can quote the character in their message.
size_t UnsafeNameChar(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    // Without the cast, where char is signed, the bytes of a UTF-8 name above 127 would be
    // negative and count as control characters.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || kUnsafeNameChars.find(char(c)) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

size_t MaxBytes(FileKind kind) {
  switch (kind) {
    case FileKind::kSong:
      return 131070;  // two embedded items of at most 65,535 bytes
    case FileKind::kArt:
    case FileKind::kBible:
      return 1 << 20;  // a 320x200 picture and its palette take far less
    case FileKind::kIgnored:
      return 0;
    default:
      return 65535;  // an embedded item; the texts the engine takes are smaller
  }
}

// The table is indexed by the enum's value, so its order must follow FileKind; a kind added there
// needs its name at the same place here.
const char* KindName(FileKind kind) {
  constexpr const char* kNames[] = {"manifest", "bible",    "review", "article",
                                    "screen",   "art file", "song",   "ignored"};
  return kNames[int(kind)];
}

// The pointers go into `files` and keep its order. They hold as long as the folder lives and its
// list is not changed.
std::vector<const IssueFile*> IssueFolder::Of(FileKind kind) const {
  std::vector<const IssueFile*> of;
  for (const IssueFile& f : files) {
    if (f.kind == kind) of.push_back(&f);
  }
  return of;
}

const IssueFile* IssueFolder::Find(std::string_view name) const {
  for (const IssueFile& f : files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

IssueFolder WalkIssueFolder(const fs::path& dir) {
  IssueFolder folder;
  folder.dir = dir;
  std::error_code error;
  const fs::path absolute = fs::absolute(dir, error);
  // The absolute path is tested because `dir` may be relative: given as ".", it would hide a bad
  // character in one of the parent folders.
  if (const size_t bad = UnsafeNameChar(absolute.string()); bad != std::string::npos) {
    folder.problems.push_back({dir.string(), 0, 0,
                               std::string("the folder's path holds '") + absolute.string()[bad] +
                                   "', which the build cannot carry: rename the folder"});
    return folder;
  }
  // With an error code the call answers false for a path that does not exist, so a missing folder
  // ends here too, before fs::canonical needs it.
  if (!fs::is_directory(dir, error)) {
    folder.problems.push_back({dir.string(), 0, 0, "is not a folder"});
    return folder;
  }
  Walker walker{folder, fs::canonical(dir, error)};
  std::vector<std::string> names;
  if (!walker.Names("", names)) return folder;
  for (const std::string& name : names) {
    if (name[0] == '.') {
      walker.Add(name, FileKind::kIgnored, "hidden (its name begins with \".\")");
      continue;
    }
    const Entry entry = walker.Resolve(name);
    if (entry == Entry::kRefused) continue;
    const auto rule = std::find_if(std::begin(kSubfolders), std::end(kSubfolders),
                                   [&](const SubfolderRule& r) { return name == r.name; });
    // The name and the type must both fit: a plain file called "reviews" or a folder called
    // "issue.txt" matches no branch and ends as a problem in the last one.
    if (entry == Entry::kFolder && rule != std::end(kSubfolders)) {
      walker.Subfolder(*rule);
    } else if (entry == Entry::kFolder && (name == "desktop" || name == "embedded")) {
      // The folder is listed as one ignored entry, with a slash to mark it, and nothing inside it
      // is looked at.
      walker.Add(name + "/", FileKind::kIgnored, "the engine's build files");
    } else if (entry == Entry::kFile && name == "issue.txt") {
      walker.Add(name, FileKind::kManifest);
    } else if (entry == Entry::kFile && name == "README.md") {
      walker.Add(name, FileKind::kBible);
    } else if (entry == Entry::kFile && name == "CMakeLists.txt") {
      walker.Add(name, FileKind::kIgnored, "the engine's build file");
    } else {
      walker.Problem(name, std::string("is left out by the build: ") + kTopForm);
    }
  }
  // Of relies on this order. The problems are left in the order in which the walk found them.
  std::sort(folder.files.begin(), folder.files.end(),
            [](const IssueFile& a, const IssueFile& b) { return a.name < b.name; });
  return folder;
}

bool WalkForTool(const fs::path& dir, IssueFolder& folder) {
  // Replaces whatever `folder` held. It is filled even when the result is false, with the files
  // that were accepted.
  folder = WalkIssueFolder(dir);
  PrintDiagnostics(stderr, folder.problems);
  return folder.problems.empty();
}
