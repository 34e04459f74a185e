#include "folder_checks.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "art_folder.h"
#include "article_rules.h"
#include "cross_checks.h"
#include "host/parse_number.h"
#include "host/read_file.h"
#include "issue_source.h"
#include "menu/menu_actions.h"
#include "menu/release_lists.h"
#include "module.h"
#include "screen_codes.h"

namespace fs = std::filesystem;

namespace {

// The files a page code's article or screen is named by.
std::string PageFilePattern(int code, bool screen) {
  char name[32] = {};
  std::snprintf(name, sizeof name, "%s/%03d-*%s", screen ? "ansi" : "articles", code,
                screen ? ".ans" : ".txt");
  return name;
}

// Whether `folder` holds a file NNN-....EXT whose number is `code`.
bool HasPageFile(const fs::path& folder, int code, const std::string& ext) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const size_t dash = name.find('-');
    int64_t number = -1;
    if (dash != std::string::npos && host::ParseNumber(name.substr(0, dash), 0, 255, number) &&
        number == code && entry.path().extension() == ext) {
      return true;
    }
  }
  return false;
}

// "file:line: message" (the review compiler's form) as a diagnostic.
manifest::Diagnostic FromFileLine(const std::string& text) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  int64_t line = 0;
  if (second == std::string::npos ||
      !host::ParseNumber(text.substr(first + 1, second - first - 1), 0, 1 << 30, line)) {
    return {"", 0, 0, text};
  }
  const size_t message = text.find_first_not_of(' ', second + 1);
  return {text.substr(0, first), int(line), 0, text.substr(message)};
}

// Every broken rule of each review source, its group and type numbers
// against the manifest's groups and types, then their totals.
void CheckReviews(const fs::path& folder, const TableCounts& counts,
                  std::vector<manifest::Diagnostic>& problems) {
  std::vector<SourceFile> sources;
  const std::string error = ReadReviewFolder(folder.string(), sources);
  if (!error.empty()) {
    problems.push_back({folder.string(), 0, 0, error});
    return;
  }
  if (sources.empty()) problems.push_back({folder.string(), 0, 0, "holds no review (at least 1)"});
  bool each_good = true;
  for (const SourceFile& source : sources) {
    for (const std::string& broken : ReviewProblems(source, counts)) {
      problems.push_back(FromFileLine(broken));
      each_good = false;
    }
  }
  // Together they fill the index and text files, within the engine's limits.
  IssueFiles files;
  std::string broken = each_good ? CompileIssue(sources, {-1, -1, counts}, files) : "";
  // And each one's text names the points it takes off, as its record does.
  if (each_good && broken.empty()) broken = CheckDeductionsStated(files);
  if (!broken.empty()) problems.push_back({folder.string(), 0, 0, broken});
  // Each release list shows as many releases as its menu has rows.
  std::map<std::pair<bool, int>, int> listed;  // (by group, number) -> releases so far
  for (size_t r = 0; r < files.index.size() / kRecordSize; ++r) {
    const uint8_t* record = files.index.data() + r * kRecordSize;
    for (const auto& [by_group, key, count] : {std::tuple{true, "group number", counts.groups},
                                               std::tuple{false, "type number", counts.types}}) {
      const int number = record[FieldByKey(key).offset];
      const bool other = number == 0 || number > count;
      const int room = other ? kOtherReleases : kListedReleases;
      if (++listed[{by_group, other ? 0 : number}] == room + 1) {
        const std::string list =
            other ? std::string(by_group ? "the other groups" : "the other types")
                  : std::string(by_group ? "group " : "type ") + std::to_string(number);
        problems.push_back({sources[r].name, 0, 0,
                            "is the " + std::to_string(room + 1) + "th release of " + list +
                                ", whose list shows at most " + std::to_string(room)});
      }
    }
  }
}

// Each article of articles/ and each screen of ansi/ against the rules of
// its kind (a screen's escape codes and size too); no two with one page code.
void CheckArticles(const fs::path& dir, std::vector<manifest::Diagnostic>& problems) {
  std::map<int, std::string> codes;  // the file of each page code, as "articles/NNN-....txt"
  for (const char* sub : {"articles", "ansi"}) {
    const std::string ext = sub == std::string("ansi") ? ".ans" : ".txt";
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / sub, error)) {
      const std::string name = entry.path().filename().string();
      if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        files.push_back(entry.path());
      }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      ArticleRule rule;
      std::string broken;
      if (!ArticleRuleOfFile(file.filename().string(), rule, broken)) {
        problems.push_back({file.string(), 0, 0, broken});
        continue;
      }
      if (file.extension() != ext) {
        problems.push_back({file.string(), 0, 0,
                            std::string(sub) + "/ holds NNN-*" + ext +
                                " files; the build "
                                "leaves this one out"});
        continue;
      }
      const std::string named = std::string(sub) + "/" + file.filename().string();
      if (const auto [known, added] = codes.emplace(rule.code, named); !added) {
        problems.push_back({file.string(), 0, 0,
                            "page " + std::to_string(rule.code) + " is also " + known->second +
                                " (one file a page code)"});
        continue;
      }
      std::string text, block;
      host::ReadFile(file, text);
      if (!BuildArticleBlock(rule, text, block, broken)) {
        int64_t line = 0;
        const size_t colon = broken.find(": ");
        if (broken.rfind("line ", 0) == 0 && colon != std::string::npos &&
            host::ParseNumber(broken.substr(5, colon - 5), 0, 1 << 30, line)) {
          problems.push_back({file.string(), int(line), 0, broken.substr(colon + 2)});
        } else {
          problems.push_back({file.string(), 0, 0, broken});
        }
      }
      if (rule.kind != ArticleKind::Screen) continue;
      for (const ScreenCodeProblem& p : ScreenCodeProblems(text)) {
        problems.push_back({file.string(), p.line, p.column, p.what});
      }
    }
  }
}

// Every broken rule of the song.
void CheckSong(const fs::path& file, std::vector<manifest::Diagnostic>& problems) {
  std::vector<uint8_t> bytes;
  if (!host::ReadFile(file, bytes)) {
    problems.push_back({file.string(), 0, 0, "cannot be read (every issue has its song)"});
    return;
  }
  for (const std::string& broken : CheckModule(bytes)) {
    problems.push_back({file.string(), 0, 0, broken});
  }
}

// Every broken rule of the pictures, font and balls.
void CheckArt(const fs::path& folder, std::vector<manifest::Diagnostic>& problems) {
  ArtFolder art;
  std::string error;
  if (!LoadArtFolder(folder.string(), art, error)) {
    const size_t colon = error.find(": ");
    problems.push_back(
        colon == std::string::npos
            ? manifest::Diagnostic{folder.string(), 0, 0, error}
            : manifest::Diagnostic{error.substr(0, colon), 0, 0, error.substr(colon + 2)});
    return;
  }
  for (const std::string& broken : CheckArtwork(art.View())) {
    problems.push_back({folder.string(), 0, 0, broken});
  }
}

}  // namespace

std::vector<manifest::Diagnostic> CheckIssueFolder(const fs::path& dir) {
  std::vector<manifest::Diagnostic> problems;
  const fs::path manifest_path = dir / "issue.txt";
  std::string text;
  if (!host::ReadFile(manifest_path, text)) {
    problems.push_back({manifest_path.string(), 0, 0, "cannot be read (every issue has one)"});
  }
  manifest::Manifest m;
  if (!text.empty()) manifest::ReadManifest(manifest_path.string(), text, m, problems);
  const bool manifest_good = problems.empty();
  for (const manifest::Manifest::PageUse& page : m.pages) {
    const bool screen = page.action == kActionTextScreen;
    const char* folder = screen ? "ansi" : "articles";
    if (!HasPageFile(dir / folder, page.code, screen ? ".ans" : ".txt")) {
      problems.push_back({manifest_path.string(), page.line, page.column,
                          "page " + std::to_string(page.code) + " has no file " +
                              PageFilePattern(page.code, screen)});
    }
  }
  // The manifest's groups and types, [0] the other one; as many as the
  // engine takes while the manifest is broken.
  TableCounts counts{manifest::kMaxGroups, manifest::kMaxTypes};
  if (manifest_good && !m.groups.empty() && !m.types.empty()) {
    counts = {int(m.groups.size()) - 1, int(m.types.size()) - 1};
  }
  CheckReviews(dir / "reviews", counts, problems);
  CheckArticles(dir, problems);
  CheckArt(dir / "art", problems);
  CheckSong(dir / "music" / "vok.mod", problems);
  return problems;
}
