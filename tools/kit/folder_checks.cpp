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
#include "issue_art.h"
#include "issue_source.h"
#include "issue_text.h"
#include "menu/menu_actions.h"
#include "menu/release_lists.h"
#include "module.h"
#include "screen_codes.h"

namespace fs = std::filesystem;

namespace {

// The page code of an article's or screen's file name, or -1.
int PageCodeOf(const IssueFile& file) {
  const std::string leaf = file.path.filename().string();
  int64_t code = -1;
  return host::ParseNumber(leaf.substr(0, 3), 0, 999, code) ? int(code) : -1;
}

// The folder's file that a page code opens, or null.
const IssueFile* PageFile(const IssueFolder& folder, int code, bool screen) {
  for (const IssueFile* file : folder.Of(screen ? FileKind::kScreen : FileKind::kArticle)) {
    if (PageCodeOf(*file) == code) return file;
  }
  return nullptr;
}

// "file:line:column: message" or "file:line: message" (the review
// compiler's forms) as a diagnostic.
Diagnostic FromFileLine(const std::string& text) {
  Diagnostic d{"", 0, 0, text};
  size_t at = text.find(':');
  if (at == std::string::npos) return d;
  d.file = text.substr(0, at);
  int64_t numbers[2] = {0, 0};
  for (int64_t& n : numbers) {
    const size_t next = text.find(':', at + 1);
    if (next == std::string::npos ||
        !host::ParseNumber(text.substr(at + 1, next - at - 1), 0, 1 << 30, n)) {
      break;
    }
    at = next;
  }
  d.line = int(numbers[0]);
  d.column = int(numbers[1]);
  d.message = text.substr(std::min(text.size(), text.find_first_not_of(' ', at + 1)));
  return d;
}

// Every broken rule of each review source, its group and type numbers
// against the manifest's groups and types, then their totals.
void CheckReviews(const IssueFolder& folder, const TableCounts& counts,
                  std::vector<Diagnostic>& problems) {
  std::vector<SourceFile> sources;
  if (!ReadReviews(folder, sources, problems)) return;
  const std::string reviews = (folder.dir / "reviews").string();
  if (sources.empty()) problems.push_back({reviews, 0, 0, "holds no review (at least 1)"});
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
  if (!broken.empty()) problems.push_back({reviews, 0, 0, broken});
  // And each one's text names the points it takes off, as its record does.
  int review = -1;
  if (each_good && broken.empty()) broken = CheckDeductionsStated(files, &review);
  if (!broken.empty() && review >= 0) problems.push_back({sources[review].name, 0, 0, broken});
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
// its kind (a screen's escape codes and size too); no two with one page
// code, and each opened by an item a reader reaches (when the manifest
// could be read: `m`).
void CheckArticles(const IssueFolder& folder, const manifest::Manifest* m,
                   std::vector<Diagnostic>& problems) {
  std::map<int, std::string> codes;  // the file of each page code, as "articles/NNN-....txt"
  std::vector<const IssueFile*> files = folder.Of(FileKind::kArticle);
  for (const IssueFile* screen : folder.Of(FileKind::kScreen)) files.push_back(screen);
  for (const IssueFile* file : files) {
    const std::string path = file->path.string();
    ArticleRule rule;
    std::string broken;
    if (!ArticleRuleOfFile(file->path.filename().string(), rule, broken)) {
      problems.push_back({path, 0, 0, broken});
      continue;
    }
    if (const auto [known, added] = codes.emplace(rule.code, file->name); !added) {
      problems.push_back({path, 0, 0,
                          "page " + std::to_string(rule.code) + " is also " + known->second +
                              " (one file a page code)"});
      continue;
    }
    const bool screen = rule.kind == ArticleKind::Screen;
    const bool unlisted = m && std::find(m->unlisted_pages.begin(), m->unlisted_pages.end(),
                                         rule.code) != m->unlisted_pages.end();
    if (m && !unlisted && std::none_of(m->pages.begin(), m->pages.end(), [&](const auto& page) {
          return page.code == rule.code && page.reached &&
                 (page.action == kActionTextScreen) == screen;
        })) {
      problems.push_back(
          {path, 0, 0,
           "no menu item a reader can reach opens page " + std::to_string(rule.code) +
               " (an item's action \"" + (screen ? "text screen " : "page ") +
               std::to_string(rule.code) +
               "\"), so the issue and its archive would leave it out (or say \"unlisted page: " +
               std::to_string(rule.code) + "\" in issue.txt)"});
    }
    std::string text, block;
    const size_t before = problems.size();
    if (!(screen ? ReadScreenBytes(*file, text, problems) : ReadIssueText(*file, text, problems))) {
      continue;
    }
    if (!screen) {
      int line = 1;
      for (size_t start = 0; start <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', start), text.size());
        FontProblems(std::string_view(text).substr(start, end - start), path, line, 1, "the text",
                     problems);
        start = end + 1;
      }
      if (problems.size() != before) continue;
    }
    if (!BuildArticleBlock(rule, text, block, broken)) {
      int64_t line = 0;
      const size_t colon = broken.find(": ");
      if (broken.rfind("line ", 0) == 0 && colon != std::string::npos &&
          host::ParseNumber(broken.substr(5, colon - 5), 0, 1 << 30, line)) {
        problems.push_back({path, int(line), 0, broken.substr(colon + 2)});
      } else {
        problems.push_back({path, 0, 0, broken});
      }
    }
    if (!screen) continue;
    for (const ScreenCodeProblem& p : ScreenCodeProblems(text)) {
      problems.push_back({path, p.line, p.column, p.what});
    }
  }
}

// Every broken rule of the song.
void CheckSong(const IssueFolder& folder, std::vector<Diagnostic>& problems) {
  const IssueFile* file = folder.Find("music/vok.mod");
  if (file == nullptr) {
    problems.push_back({(folder.dir / "music" / "vok.mod").string(), 0, 0,
                        "is missing (every issue has its song)"});
    return;
  }
  std::string read;
  if (!ReadIssueBytes(*file, read, problems)) return;
  const std::vector<uint8_t> bytes(read.begin(), read.end());
  for (const std::string& broken : CheckModule(bytes)) {
    problems.push_back({file->path.string(), 0, 0, broken});
  }
}

// The art file each of the art's rules speaks of, by the array it names
// first, and what that array is in the editor's words.
struct ArtArray {
  const char* array;
  const char* file;
  const char* what;
};
constexpr ArtArray kArtArrays[] = {
    {"BackgroundPicture", "background.png", "the picture"},
    {"BackgroundPalette", "background.png", "the palette"},
    {"IntroLogo", "intro_logo.png", "the picture"},
    {"IntroPalette", "intro_logo.png", "the palette"},
    {"AdvertPalette", "advert.png", "the palette"},
    {"Advert picture", "advert.png", "the picture"},
    {"BallPalette", "balls.txt", "the palette"},
    {"BallSprites", "balls.txt", "the balls"},
    {"GlyphTable", "glyphs-5x5.txt", "the font"},
};

// Every broken rule of the pictures, font and balls, at their files; the
// words the pictures draw, at the manifest (when it could be read).
void CheckArt(const IssueFolder& folder, const manifest::Manifest* m,
              std::vector<Diagnostic>& problems) {
  const std::string manifest_path = (folder.dir / "issue.txt").string();
  const size_t before = problems.size();
  if (m) {
    for (const std::string& broken : ArtWordsProblems(ArtWordsOf(*m))) {
      problems.push_back({manifest_path, 0, 0,
                          broken + " (the pictures draw it: `artgen` cannot, and the build "
                                   "would show the pictures drawn before)"});
    }
  }
  ArtFolder art;
  std::string error;
  if (!LoadArtFolder(folder, art, error)) {
    const size_t colon = error.find(": ");
    problems.push_back(colon == std::string::npos
                           ? Diagnostic{(folder.dir / "art").string(), 0, 0, error}
                           : Diagnostic{error.substr(0, colon), 0, 0, error.substr(colon + 2)});
    return;
  }
  for (const std::string& broken : CheckArtwork(art.View())) {
    Diagnostic d{(folder.dir / "art").string(), 0, 0, broken};
    for (const ArtArray& a : kArtArrays) {
      const std::string prefix = std::string(a.array) + ": ";
      if (broken.rfind(prefix, 0) == 0) {
        d = {(folder.dir / "art" / a.file).string(), 0, 0,
             std::string(a.what) + ": " + broken.substr(prefix.size())};
      }
    }
    problems.push_back(d);
  }
  if (m && problems.size() == before) {
    for (const std::string& name : StalePictures(art, ArtWordsOf(*m))) {
      problems.push_back({(folder.dir / "art" / name).string(), 0, 0,
                          "was drawn by artgen for other words than issue.txt's title, issue "
                          "line, board and advert: run artgen on the folder to draw it again"});
    }
  }
}

}  // namespace

std::vector<Diagnostic> CheckIssueFolder(const fs::path& dir) {
  const IssueFolder folder = WalkIssueFolder(dir);
  std::vector<Diagnostic> problems = folder.problems;
  // A folder that cannot be walked at all has nothing more to say.
  if (folder.files.empty() && !problems.empty() && problems[0].file == dir.string()) {
    return problems;
  }
  const IssueFile* manifest_file = folder.Find("issue.txt");
  const std::string manifest_path = (folder.dir / "issue.txt").string();
  std::string text;
  manifest::Manifest m;
  bool manifest_good = false;
  if (manifest_file == nullptr) {
    problems.push_back({manifest_path, 0, 0, "is missing (every issue has one)"});
  } else if (ReadIssueText(*manifest_file, text, problems)) {
    manifest_good = manifest::ReadManifest(manifest_path, text, m, problems);
  }
  for (const manifest::Manifest::PageUse& page : m.pages) {
    const bool screen = page.action == kActionTextScreen;
    if (!PageFile(folder, page.code, screen)) {
      char name[32] = {};
      std::snprintf(name, sizeof name, "%s/%03d-*%s", screen ? "ansi" : "articles", page.code,
                    screen ? ".ans" : ".txt");
      problems.push_back({manifest_path, page.line, page.column,
                          "page " + std::to_string(page.code) + " has no file " + name});
    }
  }
  // The manifest's groups and types, [0] the other one; as many as the
  // engine takes while the manifest is broken.
  TableCounts counts{manifest::kMaxGroups, manifest::kMaxTypes};
  if (manifest_good && !m.groups.empty() && !m.types.empty()) {
    counts = {int(m.groups.size()) - 1, int(m.types.size()) - 1};
  }
  CheckReviews(folder, counts, problems);
  CheckArticles(folder, manifest_good ? &m : nullptr, problems);
  CheckArt(folder, manifest_good ? &m : nullptr, problems);
  CheckSong(folder, problems);
  return problems;
}
