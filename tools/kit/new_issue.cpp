#include "new_issue.h"

#include <signal.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "build_issue.h"
#include "host/output_file.h"
#include "issue_art.h"
#include "manifest.h"
#include "starter_song.h"
#include "title_letters.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTitleMark = "@TITLE@";
// The signature typed for the DOS prompt at the exit: the title's first
// word in capitals, as much of it as the keyboard buffer takes.
constexpr std::string_view kSignatureMark = "@SIGNATURE@";
// The menu font the generators read, and the files they draw (issue_art.h).
constexpr const char* kDrawnArt[] = {"background.png", "intro_logo.png", "advert.png", "balls.txt"};

std::string Replaced(std::string text, std::string_view mark, const std::string& by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

std::string WithTitle(const std::string& text, const std::string& title) {
  std::string signature;
  for (size_t k = 0; k < title.size() && title[k] != ' ' &&
                     signature.size() < size_t(manifest::kMaxSignatureLength);
       ++k) {
    signature += char(std::toupper(uint8_t(title[k])));
  }
  return Replaced(Replaced(text, kTitleMark, title), kSignatureMark, signature);
}

std::string FileBytes(const std::vector<std::pair<std::string, std::string>>& files,
                      const std::string& name) {
  for (const auto& [file, bytes] : files) {
    if (file == name) return bytes;
  }
  return "";
}

// The words the pictures draw, from the starter's manifest.
bool ArtWords(const std::vector<std::pair<std::string, std::string>>& files, IssueArtWords& words,
              std::string& error) {
  manifest::Manifest m;
  std::vector<manifest::Diagnostic> problems;
  if (!manifest::ReadManifest("issue.txt", FileBytes(files, "issue.txt"), m, problems)) {
    error = problems.empty() ? "the manifest cannot be read" : problems.front().Text();
    return false;
  }
  words = ArtWordsOf(m);
  return true;
}

// Ctrl+C, a closed terminal or a kill while the folder is written is held
// back until it is whole, and then undoes it: the folder is made whole or
// not at all.
struct HeldSignals {
  sigset_t held{}, before{};
  HeldSignals() {
    sigemptyset(&held);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &before);
  }
  bool Arrived() const {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      if (sigismember(&pending, s)) return true;
    }
    return false;
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &before, nullptr); }
};

// The folder's files, name and bytes: the templates with the title and the
// starter's song (starter_song.h); the pictures are drawn into the folder.
void StarterContents(const std::string& title,
                     std::vector<std::pair<std::string, std::string>>& files) {
  for (size_t i = 0; i < kStarterFileCount; ++i) {
    const StarterFile& file = kStarterFiles[i];
    files.emplace_back(
        file.name,
        WithTitle(std::string(reinterpret_cast<const char*>(file.bytes), file.size), title));
  }
  const std::vector<uint8_t> song = ComposeStarterSong();
  files.emplace_back("music/vok.mod", std::string(song.begin(), song.end()));
}

// Removes what a failed NewIssue made: the files, then the folders that
// are empty, deepest first.
void Undo(const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
  std::error_code ignored;
  for (const fs::path& file : files) fs::remove(file, ignored);
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(*it, ignored);
}

}  // namespace

std::string StarterTitleProblem(std::string_view title) {
  const std::string problem = TitleProblem(std::string(title));
  return problem.empty() ? "" : "the title " + problem;
}

NewIssueResult NewIssue(const fs::path& dir, std::string_view title_text) {
  const std::string where = dir.string();
  // The manifest takes its values without their surrounding spaces.
  const size_t first = title_text.find_first_not_of(' ');
  const std::string title(
      first == std::string_view::npos
          ? std::string_view()
          : title_text.substr(first, title_text.find_last_not_of(' ') - first + 1));
  if (const std::string problem = StarterTitleProblem(title); !problem.empty()) {
    std::fprintf(stderr, "vok-kit: %s; nothing written\n", problem.c_str());
    return NewIssueResult::kRefused;
  }
  std::error_code error;
  const fs::file_status status = fs::status(dir, error);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) {
      std::fprintf(stderr, "vok-kit: %s is there and is not a folder; nothing written\n",
                   where.c_str());
      return NewIssueResult::kRefused;
    }
    if (!fs::is_empty(dir, error) || error) {
      std::fprintf(stderr,
                   "vok-kit: %s is not empty; new writes only into a new or empty folder, "
                   "nothing written\n",
                   where.c_str());
      return NewIssueResult::kRefused;
    }
  }
  std::string reason;
  std::vector<std::pair<std::string, std::string>> files;
  IssueArtWords words;
  StarterContents(title, files);
  if (!ArtWords(files, words, reason)) {
    std::fprintf(stderr, "vok-kit: cannot make the starter: %s\n", reason.c_str());
    return NewIssueResult::kFailed;
  }

  // The folders made, outermost first (the folder and its missing
  // parents, then the folders of the files), and the files written.
  std::vector<fs::path> made_folders, made_files;
  const auto make_folders = [&](const fs::path& folder) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
      missing.insert(missing.begin(), p);
      if (p == p.parent_path()) break;
    }
    for (const fs::path& p : missing) {
      if (!fs::create_directory(p, error)) return false;
      made_folders.push_back(p);
    }
    return true;
  };
  const auto fail = [&](const fs::path& path, const std::string& why) {
    std::fprintf(stderr, "vok-kit: cannot write %s: %s\n", path.string().c_str(), why.c_str());
    Undo(made_files, made_folders);
    return NewIssueResult::kFailed;
  };
  const HeldSignals held;
  for (const auto& [name, bytes] : files) {
    const fs::path path = dir / name;
    if (!make_folders(path.parent_path())) return fail(path.parent_path(), error.message());
    if (!host::WriteOutput(path.string(), {bytes}, reason)) return fail(path, reason);
    made_files.push_back(path);
  }
  // The pictures and balls, drawn for the title with the menu font written
  // above.
  for (const char* name : kDrawnArt) made_files.push_back(dir / "art" / name);
  if (!WriteIssueArt(words, (dir / "art").string(), reason)) return fail(dir / "art", reason);
  if (held.Arrived()) {
    Undo(made_files, made_folders);
    std::fprintf(stderr, "vok-kit: interrupted; nothing written\n");
    return NewIssueResult::kFailed;
  }
  std::printf(
      "vok-kit: wrote the starter issue \"%s\" into %s\n"
      "next:\n"
      "  check it after each edit:   vok-kit check %s\n"
      "  build vok and its archive:  vok-kit build %s\n"
      "  read it in a window:        %s\n",
      title.c_str(), where.c_str(), where.c_str(), where.c_str(),
      (DefaultBuildFolder(dir) / "src" / "vok").string().c_str());
  return NewIssueResult::kWritten;
}
