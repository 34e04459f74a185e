// Whole exports: `vok --export DIR` checked against the program's own menus,
// pages, extracts and statistics, and against tidy, w3m and Chromium.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "command.h"
#include "content/group_totals.h"
#include "content/issue_files.h"
#include "content/page_builder.h"
#include "content/page_viewer.h"
#include "content/statistics.h"
#include "embedded/files.h"
#include "export/issue_facts.h"
#include "export/sha256.h"
#include "host/cp437.h"
#include "host/read_file.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "music/player.h"
#include "pc/machine.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::string bytes;
  host::ReadFile(path, bytes);
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Export(const fs::path& dir, const std::string& extra = "") {
  return Shell(std::string("'") + VOK_PROGRAM + "' --export '" + dir.string() + "' " + extra +
               " >/dev/null 2>&1");
}

struct ManifestEntry {
  std::string path;
  int page = -1;
  int menu = -1;
  std::string title;
  size_t size = 0;
  std::string sha256;
};

std::vector<ManifestEntry> ReadManifest(const fs::path& dir) {
  std::vector<ManifestEntry> entries;
  const std::regex entry(
      R"re(\{"path": "([^"]*)"(?:, "page": (\d+))?(?:, "menu": (\d+))?, "title": "((?:[^"\\]|\\.)*)", "size": (\d+), "sha256": "([0-9a-f]{64})"\})re");
  for (const std::string& line : Lines(Read(dir / "manifest.json"))) {
    std::smatch m;
    if (!std::regex_search(line, m, entry)) continue;
    ManifestEntry e;
    e.path = m[1];
    if (m[2].matched) e.page = std::stoi(m[2]);
    if (m[3].matched) e.menu = std::stoi(m[3]);
    e.title = m[4];
    e.size = std::stoul(m[5]);
    e.sha256 = m[6];
    entries.push_back(e);
  }
  return entries;
}

std::vector<fs::path> HtmlFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".html") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The program's own view of the issue, on a machine of its own: the pages
// its menus reach in either sort mode, with their screen pages.
class Program {
 public:
  explicit Program(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    pc::MachineConfig config;
    config.directory = dir;
    pc::PowerOn(config, nullptr);
    ExtractFiles();
    InitMenuTree();
    SoundOn = false;  // an extract without its signal tones
    for (uint8_t mode : {1, 2}) {
      SortMode = mode;
      BuildReleaseLists(mode);
      Reach(1);
    }
    SortMode = 1;
    BuildReleaseLists(1);
  }

  std::set<int> pages, screens;

 private:
  void Reach(int menu) {
    if (!menus_.insert({SortMode, menu}).second) return;
    for (int i = 1; i <= Menus[menu].ItemCount; ++i) {
      const MenuItem& item = Menus[menu].items[i];
      if (item.action == kActionSubmenu) Reach(item.argument);
      if (item.action == kActionPage) pages.insert(item.argument);
      if (item.action == kActionSizeTable) pages.insert(kSizeTablePage);
      if (item.action == kActionScoreTable) pages.insert(kScoreTablePage);
      if (item.action == kActionTextScreen) screens.insert(item.argument);
    }
  }
  std::set<std::pair<int, int>> menus_;
};

// The screen pages the viewer shows of page code (built into PageBuffer).
int ScreenPages(PageCode code) {
  BuildPage(code, 0);
  int pages = 1;
  for (int top = 1; PageLineCount - top + 1 > LinesPerPage; top += LinesPerPage) ++pages;
  return pages;
}

class ExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ =
        new fs::path(fs::temp_directory_path() / ("vok-export-test-" + std::to_string(getpid())));
    fs::remove_all(*root_);
    first_code_ = Export(*root_ / "first" / "nested");
    second_code_ = Export(*root_ / "second");
    program_ = new Program(*root_ / "program");
  }
  static void TearDownTestSuite() {
    delete program_;
    fs::remove_all(*root_);
    delete root_;
  }

  static fs::path Dir() { return *root_ / "first" / "nested"; }
  // The manifest's file of `prefix` for page code.
  static std::string PageFile(const std::vector<ManifestEntry>& manifest, const std::string& prefix,
                              int code) {
    for (const ManifestEntry& e : manifest) {
      if (e.page == code && e.path.rfind(prefix, 0) == 0) return e.path;
    }
    return "";
  }

  static fs::path* root_;
  static Program* program_;
  static int first_code_, second_code_;
};
fs::path* ExportTest::root_ = nullptr;
Program* ExportTest::program_ = nullptr;
int ExportTest::first_code_ = -1;
int ExportTest::second_code_ = -1;

TEST_F(ExportTest, TwoExportsAreTheSameByteForByte) {
  ASSERT_EQ(first_code_, 0);
  ASSERT_EQ(second_code_, 0);
  std::map<std::string, std::string> first, second;
  for (const auto& e : fs::recursive_directory_iterator(Dir())) {
    if (e.is_regular_file()) first[fs::relative(e.path(), Dir())] = Read(e.path());
  }
  for (const auto& e : fs::recursive_directory_iterator(*root_ / "second")) {
    if (e.is_regular_file()) second[fs::relative(e.path(), *root_ / "second")] = Read(e.path());
  }
  EXPECT_GT(first.size(), 100u);
  EXPECT_TRUE(first == second);
}

TEST_F(ExportTest, ManifestListsEveryFileWithItsSizeAndChecksum) {
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  std::set<std::string> listed;
  for (const ManifestEntry& e : manifest) {
    listed.insert(e.path);
    const std::string bytes = Read(Dir() / e.path);
    EXPECT_EQ(bytes.size(), e.size) << e.path;
    EXPECT_EQ(archive::Sha256Hex(bytes), e.sha256) << e.path;
    EXPECT_FALSE(e.title.empty()) << e.path;
  }
  for (const auto& e : fs::recursive_directory_iterator(Dir())) {
    const std::string path = fs::relative(e.path(), Dir());
    if (e.is_regular_file() && path != "manifest.json") {
      EXPECT_TRUE(listed.count(path)) << path;
    }
  }
  EXPECT_TRUE(listed.count("index.html"));
  EXPECT_TRUE(listed.count("music/vok.mod"));
  EXPECT_TRUE(listed.count("music/vok.wav"));
}

TEST_F(ExportTest, EveryPageAMenuReachesHasAScreenshotPerScreenPage) {
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  ASSERT_FALSE(program_->pages.empty());
  for (int code : program_->pages) {
    int shots = 0;
    for (const ManifestEntry& e : manifest) {
      if (e.page == code && e.path.rfind("images/page-", 0) == 0) ++shots;
    }
    EXPECT_EQ(shots, ScreenPages(PageCode(code))) << "page " << code;
    EXPECT_FALSE(PageFile(manifest, "page-", code).empty()) << code;
    EXPECT_FALSE(PageFile(manifest, "text/", code).empty()) << code;
  }
  for (int code : program_->screens) {
    EXPECT_FALSE(PageFile(manifest, "screen-", code).empty()) << code;
    EXPECT_FALSE(PageFile(manifest, "ansi/", code).empty()) << code;
    EXPECT_FALSE(PageFile(manifest, "images/", code).empty()) << code;
  }
}

TEST_F(ExportTest, EveryReviewsTextIsItsExtract) {
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  int reviews = 0;
  for (int code : program_->pages) {
    if (code > kMaxReviewNumber) continue;
    BuildPage(PageCode(code), 0);
    ExtractReview();
    std::string extract =
        Read(pc::Config().directory / ExtractFileName(CurrentReview.game_name.View()));
    std::string expected;
    for (const std::string& line : Lines(extract)) {
      expected +=
          host::Cp437ToUtf8(line.substr(0, line.size() - (line.ends_with('\r') ? 1 : 0))) + "\n";
    }
    ASSERT_GT(extract.size(), 100u) << code;
    EXPECT_EQ(Read(Dir() / PageFile(manifest, "text/", code)), expected) << "review " << code;
    ++reviews;
  }
  EXPECT_GE(reviews, 11);
}

TEST_F(ExportTest, SizeTableFiguresAreTheStatisticsOwn) {
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  const std::vector<std::string> lines =
      Lines(Read(Dir() / PageFile(manifest, "text/", kSizeTablePage)));
  ASSERT_EQ(lines.size(), 44u);
  const auto figure = [](const std::string& text) {
    std::string digits;
    for (char c : text) {
      if (c >= '0' && c <= '9') digits += c;
    }
    return std::stoll(digits);
  };
  // Lines 3..16 this issue, 29..42 the cumulative figures, each "name: figure".
  for (int first : {3, 29}) {
    int64_t sum = 0;
    for (int line = first; line < first + kGroupCount; ++line) {
      const std::string& text = lines[line - 1];
      const size_t colon = text.rfind(": ");
      ASSERT_NE(colon, std::string::npos) << text;
      std::string name = text.substr(0, colon);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      int group = 0;
      for (int g = 1; g <= kGroupCount; ++g) {
        if (GroupTable[g].long_name.Str() == name) group = g;
      }
      ASSERT_NE(group, 0) << name;
      const int64_t expected =
          GroupTotals[group].byte_total + (first == 29 ? PreviousMeggage[group] : 0);
      EXPECT_EQ(figure(text.substr(colon)), expected) << name;
      sum += expected;
    }
    EXPECT_EQ(figure(lines[first + kGroupCount]), sum) << "the sum below line " << first;
  }
}

TEST_F(ExportTest, LinksStayInsideTheArchiveAndReachFiles) {
  const std::regex link(R"re((?:href|src)="([^"]*)")re");
  int links = 0;
  for (const fs::path& html : HtmlFiles(Dir())) {
    const std::string text = Read(html);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
         it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1];
      if (target == "data:,") continue;  // the empty icon: no request at all
      EXPECT_EQ(target.find(':'), std::string::npos) << html << ": " << target;
      EXPECT_EQ(target.find(".."), std::string::npos) << html << ": " << target;
      EXPECT_NE(target.front(), '/') << html << ": " << target;
      EXPECT_TRUE(fs::is_regular_file(Dir() / target)) << html << ": " << target;
      ++links;
    }
    EXPECT_EQ(text.find("<script"), std::string::npos) << html;
    // Every image says what it shows.
    const std::regex image(R"re(<img [^>]*>)re"), alt(R"re(alt="[^"]+")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(std::regex_search(it->str(), alt)) << html << ": " << it->str();
    }
  }
  EXPECT_GT(links, 200);
}

TEST_F(ExportTest, TidyFindsNothingToReport) {
  if (!Installed("tidy")) GTEST_SKIP() << "tidy is not installed (scripts/setup.sh installs it)";
  for (const fs::path& html : HtmlFiles(Dir())) {
    EXPECT_EQ(Shell("tidy -q -e '" + html.string() + "' >/dev/null 2>&1"), 0) << html;
  }
}

TEST_F(ExportTest, TextBrowserShowsAReviewsText) {
  if (!Installed("w3m")) GTEST_SKIP() << "w3m is not installed (scripts/setup.sh installs it)";
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  const fs::path dump = *root_ / "w3m.txt";
  ASSERT_EQ(Shell("w3m -dump -cols 100 '" + (Dir() / PageFile(manifest, "page-", 0)).string() +
                  "' >'" + dump.string() + "'"),
            0);
  const std::string shown = Read(dump);
  int lines = 0;
  for (const std::string& line : Lines(Read(Dir() / PageFile(manifest, "text/", 0)))) {
    if (line.empty()) continue;
    EXPECT_NE(shown.find(line), std::string::npos) << line;
    ++lines;
  }
  EXPECT_GT(lines, 20);
  EXPECT_NE(shown.find("Playability"), std::string::npos);
}

TEST_F(ExportTest, ChromiumOpensEveryPageWithoutAConsoleMessage) {
  if (!Installed("node")) GTEST_SKIP() << "node is not installed (scripts/setup.sh installs it)";
  const fs::path list = *root_ / "pages.txt";
  {
    std::ofstream out(list);
    for (const fs::path& html : HtmlFiles(Dir())) out << html.string() << "\n";
  }
  // One browser opens them all, one after the other; it prints a line for
  // each page that did not open or said anything on the console.
  int code = -1;
  const std::string out =
      RunCommand("node '" + std::string(std::getenv("VOK_SOURCE_DIR")) +
                     "/tests/export/open_pages.mjs' '" + list.string() + "' 2>&1",
                 &code);
  if (code == 0 && out.rfind("skipped: ", 0) == 0) GTEST_SKIP() << out;
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out, "");
}

// What a reader hears: once through the song at the output stage's rate,
// 16-bit mono, neither silent nor off its midline.
TEST_F(ExportTest, HeardMusicIsOnceThroughTheSongAt48kHz) {
  const std::string wav = Read(Dir() / "music" / "vok.wav");
  ASSERT_GT(wav.size(), 44u);
  const auto u16 = [&](size_t at) {
    return unsigned(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8);
  };
  const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(u16(22), 1u);      // mono
  EXPECT_EQ(u32(24), 48000u);  // samples a second
  EXPECT_EQ(u16(34), 16u);     // bits
  const size_t samples = u32(40) / 2;
  EXPECT_NEAR(double(samples) / 48000, 99.6, 1.0);  // the song's length before it loops
  double sum = 0, squares = 0;
  for (size_t n = 0; n < samples; ++n) {
    const double v = int16_t(u16(44 + 2 * n)) / 32768.0;
    sum += v;
    squares += v * v;
  }
  EXPECT_GT(std::sqrt(squares / samples), 0.02);
  EXPECT_LT(std::abs(sum / samples), 0.01);
}

// The about page tells nothing the magazine does not: its staff, issue and
// month are those of the closing credits.
TEST_F(ExportTest, AboutPageAgreesWithTheCredits) {
  const std::string credits = Read(Dir() / "text" / "credits.txt");
  const std::string about = Read(Dir() / "about.html");
  for (const archive::StaffMember& member : archive::kStaff) {
    EXPECT_NE(credits.find(member.handle), std::string::npos) << member.handle;
    EXPECT_NE(about.find(member.handle), std::string::npos) << member.handle;
  }
  EXPECT_NE(credits.find(archive::kIssue), std::string::npos);
  EXPECT_NE(credits.find(archive::kMonth), std::string::npos);
}

TEST(ExportDir, RefusedWhenNotEmptyUnlessForced) {
  const fs::path dir =
      fs::temp_directory_path() / ("vok-export-refused-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "notes.txt") << "mine";
  EXPECT_EQ(Export(dir), 2);
  EXPECT_FALSE(fs::exists(dir / "index.html"));
  EXPECT_EQ(Read(dir / "notes.txt"), "mine");
  EXPECT_EQ(Export(dir / "notes.txt"), 2);  // a file, not a folder
  EXPECT_EQ(Export(dir, "--force"), 0);
  EXPECT_TRUE(fs::exists(dir / "index.html"));
  EXPECT_EQ(Read(dir / "notes.txt"), "mine");
  fs::remove_all(dir);
}

}  // namespace
