#pragma once
// The one walk over an issue's folder that every tool of the kit reads it
// by (vok-kit, manifestc, issuec, articlec, artc, artgen).
//
// WalkIssueFolder lists every file of the folder once, in name order, with
// its kind: the manifest issue.txt, the bible README.md, the reviews
// reviews/NN-*.txt, the articles articles/NNN-*.txt, the screens
// ansi/NNN-*.ans, the six art files, the song music/vok.mod; or names it as
// ignored (names beginning with ".", the engine's own build files
// CMakeLists.txt, desktop/ and embedded/ of the shipped folder, art/README.md).
// Every other file is a broken rule, since the build would leave it out
// unseen. It never follows a link out of the folder (nor a dangling or
// looping one), takes only plain files (no device, pipe or socket), files
// within their kind's size (MaxBytes), and names that the build can carry
// (none of ; [ ] * ? \ or a control character, also in the folder's own
// path). It never throws. A refused file is a Diagnostic and is not listed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"

enum class FileKind { kManifest, kBible, kReview, kArticle, kScreen, kArt, kSong, kIgnored };

struct IssueFile {
  std::filesystem::path path;  // the folder's path / name
  std::string name;            // in the folder, "reviews/01-quarry-run.txt"
  FileKind kind = FileKind::kIgnored;
  std::string ignored_because;  // for kIgnored
};

struct IssueFolder {
  std::filesystem::path dir;
  std::vector<IssueFile> files;      // in name order
  std::vector<Diagnostic> problems;  // files refused or not part of an issue
  // The files of one kind, in name order.
  std::vector<const IssueFile*> Of(FileKind kind) const;
  // The file of that name in the folder, or null when it has none.
  const IssueFile* Find(std::string_view name) const;
};

IssueFolder WalkIssueFolder(const std::filesystem::path& dir);

// The largest file of a kind the tools read (the engine's limits: a song of
// two embedded items, texts of one; a picture of 320x200 bytes and more).
size_t MaxBytes(FileKind kind);

// The kind's name as the kit lists it ("review", "ignored").
const char* KindName(FileKind kind);

// The characters a name may not hold, for the build's lists and patterns.
inline constexpr std::string_view kUnsafeNameChars = ";[]*?\\";
// The first character of `name` the build cannot carry, or npos.
size_t UnsafeNameChar(std::string_view name);

// For the tools the build runs: the walk of `dir` with its broken rules
// printed on stderr; false when there is any (the build then stops, as
// `vok-kit check` would have).
bool WalkForTool(const std::filesystem::path& dir, IssueFolder& folder);
