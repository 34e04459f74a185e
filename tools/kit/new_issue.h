#pragma once
// `vok-kit new`: a starter issue of its own in a new folder, one that
// passes `vok-kit check` and builds as it is: a magazine with its own
// title, two groups, three reviews, one article, a board with a picture
// advert and an ANSI screen, its pictures and its song.
//
// The texts are the templates of tools/kit/starter, carried in vok-kit
// (kStarterFiles, made at build time by embed_starter.cmake with the menu
// font of the shipped art), so an installed vok-kit needs no sources; every
// "@TITLE@" in them becomes the title. The pictures and the song are made
// when the folder is, by the art generators and the composer, with the
// title. Every file is written whole or not at all (host/output_file.h).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

struct StarterFile {
  const char* name;  // its path in the new folder
  const unsigned char* bytes;
  size_t size;
};
extern const StarterFile kStarterFiles[];
extern const size_t kStarterFileCount;

// The title a starter gets unless told otherwise.
inline constexpr const char* kDefaultStarterTitle = "PULSE";

// Empty when `title` can be a starter's title, else what is wrong with it:
// the pictures' rule (title_letters.h), since they draw it.
std::string StarterTitleProblem(std::string_view title);

// The outcomes of NewIssue, its exit codes.
enum class NewIssueResult { kWritten = 0, kFailed = 1, kRefused = 2 };

// Writes the starter into `dir`, which must not exist or be an empty
// folder, with `title` (without its surrounding spaces) in its texts and
// pictures, and says on stdout what to do next. Refused (with the reason on
// stderr, nothing touched) for a folder that exists and is not empty, a
// path that is no folder, or a title StarterTitleProblem refuses; failed
// when a file cannot be made, and then what it wrote is removed again; so
// too when Ctrl+C, a closed terminal or a kill arrives while it writes
// (held back until the folder is whole, then undoing it). It needs no
// temporary folder.
NewIssueResult NewIssue(const std::filesystem::path& dir, std::string_view title);
