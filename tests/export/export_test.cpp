// Whole exports: `vok --export DIR` (and FILE.zip) checked against the
// program's own menus, pages, extracts and statistics, and against tidy,
// w3m, Chromium with axe-core, unzip, sha256sum and ansilove; and failed
// exports, which must leave their target as it was.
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
#include "export/names.h"
#include "export/sha256.h"
#include "host/cp437.h"
#include "host/png.h"
#include "host/read_file.h"
#include "issue_data.h"
#include "menu/menu_loop.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "music/player.h"
#include "pc/machine.h"
#include "vok_version.h"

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

// An export run by the shell after prefix (limits, another user), with what
// it printed on standard error.
int ExportSaying(const std::string& prefix, const fs::path& dir, const std::string& extra,
                 std::string& said) {
  int code = -1;
  said = RunCommand(prefix + " '" + VOK_PROGRAM + "' --export '" + dir.string() + "' " + extra +
                        " 2>&1 >/dev/null",
                    &code);
  return code;
}

std::map<std::string, std::string> FilesBelow(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), dir)] = Read(e.path());
  }
  return files;
}

// A WAV file's chunks by id (the first of each), after "RIFF....WAVE".
std::map<std::string, std::string> WavChunks(const std::string& wav) {
  std::map<std::string, std::string> chunks;
  for (size_t at = 12; at + 8 <= wav.size();) {
    const uint32_t size =
        uint32_t(uint8_t(wav[at + 4]) | uint8_t(wav[at + 5]) << 8 | uint8_t(wav[at + 6]) << 16 |
                 uint32_t(uint8_t(wav[at + 7])) << 24);
    chunks.emplace(wav.substr(at, 4), wav.substr(at + 8, size));
    at += 8 + size + (size & 1);
  }
  return chunks;
}

struct ManifestEntry {
  std::string path;
  int page = -1;
  int menu = -1;
  std::string title;
  size_t size = 0;
  std::string sha256;
  std::string type;
};

std::vector<ManifestEntry> ReadManifest(const fs::path& dir) {
  std::vector<ManifestEntry> entries;
  const std::regex entry(
      R"re(\{"path": "([^"]*)"(?:, "page": (\d+))?(?:, "menu": (\d+))?, "title": "((?:[^"\\]|\\.)*)", "size": (\d+), "sha256": "([0-9a-f]{64})", "type": "([^"]+)"\})re");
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
    e.type = m[7];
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
    zip_codes_[0] = Export(*root_ / "one.zip");
    fs::create_directories(*root_ / "copy");
    zip_codes_[1] = Export(*root_ / "copy" / "one.ZIP");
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
  static int first_code_, second_code_, zip_codes_[2];
};
fs::path* ExportTest::root_ = nullptr;
Program* ExportTest::program_ = nullptr;
int ExportTest::first_code_ = -1;
int ExportTest::second_code_ = -1;
int ExportTest::zip_codes_[2] = {-1, -1};

TEST_F(ExportTest, TwoExportsAreTheSameByteForByte) {
  ASSERT_EQ(first_code_, 0);
  ASSERT_EQ(second_code_, 0);
  const std::map<std::string, std::string> first = FilesBelow(Dir());
  EXPECT_GT(first.size(), 100u);
  EXPECT_TRUE(first == FilesBelow(*root_ / "second"));
  // Nothing of the work is left beside the archive.
  for (const auto& e : fs::directory_iterator(*root_ / "first")) {
    EXPECT_EQ(e.path().filename(), "nested");
  }
}

// One file to keep: the same archive in a ZIP that Info-ZIP accepts, the
// same bytes wherever it is written, every file below one folder of the
// ZIP's own name.
TEST_F(ExportTest, ZipHoldsTheSameArchiveWithTheSameBytes) {
  ASSERT_EQ(zip_codes_[0], 0);
  ASSERT_EQ(zip_codes_[1], 0);
  const std::string zip = Read(*root_ / "one.zip");
  EXPECT_EQ(zip, Read(*root_ / "copy" / "one.ZIP"));
  if (!Installed("unzip")) GTEST_SKIP() << "unzip is not installed (scripts/setup.sh installs it)";
  int code = -1;
  RunCommand("unzip -tq '" + (*root_ / "one.zip").string() + "'", &code);
  EXPECT_EQ(code, 0);
  const fs::path out = *root_ / "unzipped";
  ASSERT_EQ(Shell("unzip -q '" + (*root_ / "one.zip").string() + "' -d '" + out.string() + "'"), 0);
  const std::string listing = RunCommand("unzip -Z -T '" + (*root_ / "one.zip").string() + "'");
  EXPECT_NE(listing.find(" 19940601.000000 one/index.html"), std::string::npos) << listing;
  EXPECT_TRUE(FilesBelow(out / "one") == FilesBelow(Dir()));
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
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
    if (e.is_regular_file() && path != "manifest.json" && path != "SHA256SUMS") {
      EXPECT_TRUE(listed.count(path)) << path;
    }
  }
  EXPECT_TRUE(listed.count("index.html"));
  EXPECT_TRUE(listed.count("music/vok.mod"));
  EXPECT_TRUE(listed.count("music/vok.wav"));
  // Each file's type, by what it is.
  const std::pair<const char*, const char*> types[] = {{".html", "text/html; charset=utf-8"},
                                                       {".png", "image/png"},
                                                       {".wav", "audio/wav"},
                                                       {".txt", "text/plain; charset=utf-8"},
                                                       {".ttf", "font/ttf"},
                                                       {".ans", "text/plain; charset=IBM437"}};
  for (const ManifestEntry& e : manifest) {
    for (const auto& [extension, type] : types) {
      if (e.path.ends_with(extension)) {
        EXPECT_EQ(e.type, type) << e.path;
      }
    }
  }
  // What wrote it.
  const std::string json = Read(Dir() / "manifest.json");
  EXPECT_NE(json.find("\"version\": \"" + std::string(kVokVersionString) + "\""),
            std::string::npos);
  EXPECT_NE(json.find("\"commit\": \"" + std::string(kVokCommit) + "\""), std::string::npos);
  EXPECT_NE(json.find("\"sound_filter\": \"sbpro\""), std::string::npos);
  for (const fs::path& html : HtmlFiles(Dir())) {
    EXPECT_NE(Read(html).find("<meta name=\"generator\" content=\"vok " +
                              std::string(kVokVersionString) + "\">"),
              std::string::npos)
        << html;
  }
}

// SHA256SUMS is every file but itself, as sha256sum -c checks them.
TEST_F(ExportTest, Sha256SumsAreWhatSha256sumAccepts) {
  const std::vector<std::string> sums = Lines(Read(Dir() / "SHA256SUMS"));
  EXPECT_EQ(sums.size(), FilesBelow(Dir()).size() - 1);
  int code = -1;
  const std::string said = RunCommand(
      "cd '" + Dir().string() + "' && sha256sum --strict -c --quiet SHA256SUMS 2>&1", &code);
  EXPECT_EQ(code, 0) << said;
  EXPECT_EQ(said, "");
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
      // A file of the archive, or an anchor in one (in this page when
      // the file is left out).
      const std::string file = target.substr(0, target.find('#'));
      const fs::path reached = file.empty() ? html : Dir() / file;
      EXPECT_TRUE(fs::is_regular_file(reached)) << html << ": " << target;
      if (file.size() < target.size()) {
        EXPECT_NE(Read(reached).find("id=\"" + target.substr(file.size() + 1) + "\""),
                  std::string::npos)
            << html << ": " << target;
      }
      ++links;
    }
    // No script runs: the only script elements are JSON-LD data.
    const std::regex script(R"re(<script[^>]*>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), script);
         it != std::sregex_iterator(); ++it) {
      EXPECT_EQ(it->str(), "<script type=\"application/ld+json\">") << html;
    }
    // Two links of the same name go to the same place.
    const std::regex named(R"re(<a [^>]*href="([^"]*)"[^>]*>(.*?)</a>)re");
    std::map<std::string, std::string> where;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named);
         it != std::sregex_iterator(); ++it) {
      const auto [known, fresh] = where.emplace((*it)[2], (*it)[1]);
      EXPECT_EQ(known->second, (*it)[1]) << html << ": two links named " << (*it)[2];
    }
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
  // Debian's tidy (5.6) predates two attributes of today's HTML and ARIA
  // that the pages use: inert and aria-current. Everything else counts.
  const std::regex known(
      R"re(line \d+ column \d+ - Warning: <\w+> proprietary attribute "(inert|aria-current)")re");
  for (const fs::path& html : HtmlFiles(Dir())) {
    int code = -1;
    const std::string said = RunCommand("tidy -q -e '" + html.string() + "' 2>&1", &code);
    EXPECT_LE(code, 1) << html;
    for (const std::string& line : Lines(said)) {
      EXPECT_TRUE(std::regex_match(line, known)) << html << ": " << line;
    }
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

TEST_F(ExportTest, ChromiumOpensEveryPageWithoutAConsoleMessageOrAnAxeViolation) {
  if (!Installed("node")) GTEST_SKIP() << "node is not installed (scripts/setup.sh installs it)";
  const fs::path list = *root_ / "pages.txt";
  {
    std::ofstream out(list);
    for (const fs::path& html : HtmlFiles(Dir())) out << html.string() << "\n";
  }
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  const int code_of_screen = *program_->screens.begin();
  const fs::path shot = *root_ / "screen-in-chromium.png";
  // One browser opens them all, one after the other; it prints a line for
  // each page that did not open, said anything on the console or broke an
  // axe-core rule; and it keeps the ANSI screen's cells as drawn.
  int code = -1;
  const std::string out = RunCommand(
      "node '" + std::string(std::getenv("VOK_SOURCE_DIR")) + "/tests/export/open_pages.mjs' '" +
          list.string() + "' '" + (Dir() / PageFile(manifest, "screen-", code_of_screen)).string() +
          "' '" + shot.string() + "' 2>&1",
      &code);
  if (code == 0 && out.rfind("skipped: ", 0) == 0) GTEST_SKIP() << out;
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out, "");

  // The cells tile as the text mode shows them: each 8 by 16 cell of the
  // page is the first 8 columns of the program's 9 by 16 cell, pixel for
  // pixel but for the edges a browser smooths (at most 2 % of the pixels).
  host::Image browser, program;
  ASSERT_TRUE(host::ReadPng(shot.string(), browser));
  ASSERT_TRUE(
      host::ReadPng((Dir() / PageFile(manifest, "images/", code_of_screen)).string(), program));
  ASSERT_EQ(browser.width, 640);
  ASSERT_EQ(browser.height, 400);
  ASSERT_EQ(program.width, 720);
  int differ = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* b = &browser.rgb[(size_t(y) * 640 + x) * 3];
      const uint8_t* p = &program.rgb[(size_t(y) * 720 + x / 8 * 9 + x % 8) * 3];
      int distance = 0;
      for (int c = 0; c < 3; ++c) distance = std::max(distance, std::abs(int(b[c]) - int(p[c])));
      if (distance > 24) ++differ;
    }
  }
  EXPECT_LT(differ, 640 * 400 / 50) << differ << " pixels differ";
}

// What a reader hears: once through the song at the output stage's rate,
// 16-bit mono, neither silent nor off its midline, faded out where it would
// loop, with its title and artist.
TEST_F(ExportTest, HeardMusicIsOnceThroughTheSongAt48kHz) {
  const std::string wav = Read(Dir() / "music" / "vok.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  std::map<std::string, std::string> chunks = WavChunks(wav);
  const std::string& format = chunks["fmt "];
  ASSERT_EQ(format.size(), 16u);
  const auto u16 = [](const std::string& b, size_t at) {
    return unsigned(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
  };
  EXPECT_EQ(u16(format, 2), 1u);                             // mono
  EXPECT_EQ(u16(format, 4) | u16(format, 6) << 16, 48000u);  // samples a second
  EXPECT_EQ(u16(format, 14), 16u);                           // bits
  const std::string& data = chunks["data"];
  const size_t samples = data.size() / 2;
  EXPECT_NEAR(double(samples) / 48000, 99.6, 1.0);  // the song's length before it loops
  const auto sample = [&](size_t n) { return int16_t(u16(data, 2 * n)) / 32768.0; };
  const auto rms = [&](size_t from, size_t to) {
    double squares = 0;
    for (size_t n = from; n < to; ++n) squares += sample(n) * sample(n);
    return std::sqrt(squares / double(to - from));
  };
  double sum = 0;
  for (size_t n = 0; n < samples; ++n) sum += sample(n);
  EXPECT_GT(rms(0, samples), 0.02);
  EXPECT_LT(std::abs(sum / samples), 0.01);
  // The fade: the last 20 ms far below the song, and the very end silent.
  EXPECT_LT(rms(samples - 960, samples), rms(0, samples) / 20);
  EXPECT_EQ(sample(samples - 1), 0.0);
  // The INFO list: the module's song name and the composer of the credits.
  const std::string& info = chunks["LIST"];
  EXPECT_EQ(info.substr(0, 4), "INFO");
  const std::string module = Read(Dir() / "music" / "vok.mod");
  EXPECT_NE(info.find("INAM"), std::string::npos);
  EXPECT_NE(info.find(module.substr(0, module.find_first_of(std::string(" \0", 2)))),
            std::string::npos);
  EXPECT_NE(info.find("Halfnote"), std::string::npos);
}

// --sound-filter chooses the filter of the heard music, and the archive
// says which.
TEST(ExportMusic, SoundFilterChoosesTheHeardFilter) {
  const fs::path dir =
      fs::temp_directory_path() / ("vok-export-filter-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(Export(dir, "--sound-filter off"), 0);
  EXPECT_NE(Read(dir / "manifest.json").find("\"sound_filter\": \"off\""), std::string::npos);
  EXPECT_NE(Read(dir / "music.html").find("\"off\" filter"), std::string::npos);
  fs::remove_all(dir);
}

// The about page tells nothing the magazine does not: its staff, issue and
// month are those of the closing credits; its licence is --version's.
TEST_F(ExportTest, AboutPageAgreesWithTheCredits) {
  const std::string credits = Read(Dir() / "text" / "credits.txt");
  const std::string about = Read(Dir() / "about.html");
  for (const archive::StaffMember& member : archive::kStaff) {
    EXPECT_NE(credits.find(member.handle), std::string::npos) << member.handle;
    EXPECT_NE(about.find(member.handle), std::string::npos) << member.handle;
  }
  EXPECT_NE(credits.find(archive::kIssue), std::string::npos);
  EXPECT_NE(credits.find(archive::kMonth), std::string::npos);
  EXPECT_NE(about.find("<h2>Licence</h2>\n<p>" + std::string(kVokCopyright) + "</p>"),
            std::string::npos);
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
  // A ZIP file: refused when it exists, when it is a folder, when its own
  // folder is missing; replaced with --force.
  std::ofstream(dir / "old.zip") << "old";
  EXPECT_EQ(Export(dir / "old.zip"), 2);
  EXPECT_EQ(Read(dir / "old.zip"), "old");
  fs::create_directories(dir / "folder.zip");
  EXPECT_EQ(Export(dir / "folder.zip"), 2);
  EXPECT_EQ(Export(dir / "missing" / "new.zip"), 2);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(Export(dir, "--force"), 0);
  EXPECT_TRUE(fs::exists(dir / "index.html"));
  EXPECT_EQ(Read(dir / "notes.txt"), "mine");
  EXPECT_EQ(Export(dir / "old.zip", "--force"), 0);
  EXPECT_EQ(Read(dir / "old.zip").substr(0, 4), "PK\x03\x04");
  fs::remove_all(dir);
}

// Every text a group menu shows is in its page: its rows and the
// statistics below them, as the menu draws them.
TEST_F(ExportTest, GroupMenusCarryTheirStatistics) {
  int groups = 0;
  for (int g = 1; g <= kGroupCount; ++g) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "menu-%02d-", g + 8);
    const fs::path page =
        Dir() / (stem + archive::Slug(host::Cp437ToUtf8(GroupTable[g].long_name.Str())) + ".html");
    const std::string html = Read(page);
    ASSERT_FALSE(html.empty()) << page;
    for (const std::string& line : GroupStatisticsLines(g)) {
      EXPECT_NE(html.find("<li>" + host::Cp437ToUtf8(RemoveEscapes(line)) + "</li>"),
                std::string::npos)
          << page << ": " << RemoveEscapes(line);
    }
    ++groups;
  }
  EXPECT_EQ(groups, kGroupCount);
}

// What a reader meets before the top menu: the start-up dialogue with its
// question, and the intro's frames, none of them the menu yet.
TEST_F(ExportTest, StartUpAndIntroAreThere) {
  EXPECT_NE(Read(Dir() / "text" / "start-up.txt").find("Use:  [M]ouse [N]one"), std::string::npos);
  const std::string intro = Read(Dir() / "intro.html");
  int frames = 0;
  host::Image first, last, menu;
  ASSERT_TRUE(host::ReadPng((Dir() / "images" / "menu-01-top-menu.png").string(), menu));
  for (const auto& e : fs::directory_iterator(Dir() / "images")) {
    const std::string name = e.path().filename();
    if (name.rfind("intro-", 0) != 0) continue;
    ++frames;
    EXPECT_NE(intro.find("src=\"images/" + name + "\""), std::string::npos) << name;
    host::Image frame;
    ASSERT_TRUE(host::ReadPng(e.path().string(), frame));
    EXPECT_NE(frame.rgb, menu.rgb) << name;
  }
  EXPECT_GE(frames, 10);
}

// Previous and next lead through every review, and through every article,
// in menu order; each page says where it sits below the top menu.
TEST_F(ExportTest, PreviousAndNextLeadThroughEveryReviewAndArticle) {
  const std::regex next(R"re(<link rel="next" href="([^"]*)">)re"),
      prev(R"re(<link rel="prev" href="([^"]*)">)re");
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  std::set<std::string> reviews, articles;
  for (int code : program_->pages) {
    (code <= kMaxReviewNumber ? reviews : articles).insert(PageFile(manifest, "page-", code));
  }
  for (const std::set<std::string>* pages : {&reviews, &articles}) {
    std::string at;
    for (const std::string& page : *pages) {
      if (!std::regex_search(Read(Dir() / page), prev)) at = page;  // the first
    }
    ASSERT_FALSE(at.empty());
    std::set<std::string> seen;
    for (std::smatch m; seen.insert(at).second;) {
      const std::string html = Read(Dir() / at);
      EXPECT_NE(html.find("<ol aria-label=\"Where this page sits\"><li><a href=\"index.html\">"),
                std::string::npos)
          << at;
      const std::string from = at;
      if (!std::regex_search(html, m, next)) break;
      at = m[1];
      std::smatch back;
      const std::string target = Read(Dir() / at);
      ASSERT_TRUE(std::regex_search(target, back, prev)) << at;
      EXPECT_EQ(back[1], from);
    }
    EXPECT_TRUE(seen == *pages);
  }
  EXPECT_NE(Read(Dir() / "index.html").find("<h1>VOK</h1>"), std::string::npos);
}

// The whole issue on one page: every review and article, under the same
// anchor as on its own page, with all of its text; a review's scores as
// schema.org data.
TEST_F(ExportTest, WholeIssueHoldsEveryPageUnderItsAnchor) {
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  const std::string issue = Read(Dir() / "issue.html");
  for (int code : program_->pages) {
    const std::string page = PageFile(manifest, "page-", code);
    const std::string anchor = "<article id=\"" + page.substr(0, page.size() - 5) + "\">";
    const std::string own = Read(Dir() / page);
    EXPECT_NE(own.find(anchor), std::string::npos) << page;
    EXPECT_NE(issue.find(anchor), std::string::npos) << page;
    // In the page's own colours: each of its rules, below its anchor.
    const std::regex rule(R"re(\n(\.(?:t\d|s2) \{[^}]*\}))re");
    int rules = 0;
    for (auto it = std::sregex_iterator(own.begin(), own.end(), rule); it != std::sregex_iterator();
         ++it, ++rules) {
      EXPECT_NE(issue.find("#" + page.substr(0, page.size() - 5) + " " + (*it)[1].str()),
                std::string::npos)
          << page << ": " << (*it)[1];
    }
    EXPECT_EQ(rules, 11) << page;
  }
  BuildPage(0, 0);
  const std::string review = Read(Dir() / PageFile(manifest, "page-", 0));
  const std::string expected =
      "{\"@type\": \"Rating\", \"reviewAspect\": \"Playability\", "
      "\"ratingValue\": " +
      std::to_string(CurrentReview.playability) + ", \"worstRating\": 1, \"bestRating\": 10}";
  EXPECT_NE(review.find(expected), std::string::npos);
  EXPECT_NE(review.find("\"@type\": \"Review\""), std::string::npos);
  if (!Installed("w3m")) GTEST_SKIP() << "w3m is not installed (scripts/setup.sh installs it)";
  const std::string shown =
      RunCommand("w3m -dump -cols 100 '" + (Dir() / "issue.html").string() + "'");
  for (int code : program_->pages) {
    for (const std::string& line : Lines(Read(Dir() / PageFile(manifest, "text/", code)))) {
      if (!line.empty()) {
        EXPECT_NE(shown.find(line), std::string::npos) << code << ": " << line;
      }
    }
  }
}

// The ANSI file as an archivist keeps it: the screen's bytes, DOS's end of
// text, and a SAUCE record that names it, as ansilove reads it.
TEST_F(ExportTest, AnsiFileEndsWithItsSauce) {
  const std::vector<ManifestEntry> manifest = ReadManifest(Dir());
  const fs::path ans = Dir() / PageFile(manifest, "ansi/", *program_->screens.begin());
  const std::string bytes = Read(ans);
  ASSERT_GT(bytes.size(), 129u);
  const std::string sauce = bytes.substr(bytes.size() - 128);
  EXPECT_EQ(bytes[bytes.size() - 129], '\x1a');
  EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
  EXPECT_EQ(sauce.substr(7, 35), std::string("Static Line BBS").append(20, ' '));
  EXPECT_EQ(sauce.substr(42, 20), std::string("Rustbucket").append(10, ' '));
  EXPECT_EQ(sauce.substr(62, 20), std::string("VOK").append(17, ' '));
  EXPECT_EQ(sauce.substr(82, 8), "19940601");
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string said = RunCommand("ansilove -s '" + ans.string() + "'");
  EXPECT_NE(said.find("Author: Rustbucket"), std::string::npos) << said;
  EXPECT_NE(said.find("Tinfo1: 80"), std::string::npos) << said;
}

// A failed write changes nothing: with files limited to 2048 blocks (1 or
// 2 MB, as the shell counts them), the heard music cannot be written; one line names it and says
// why, exit code 1, and neither a new folder nor an existing one (with --force) is touched.
TEST(ExportDir, FailedWriteLeavesTheTargetAsItWas) {
  const fs::path root = fs::temp_directory_path() / ("vok-export-full-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "kept");
  std::ofstream(root / "kept" / "index.html") << "mine";
  const std::string limited = "ulimit -f 2048; trap '' XFSZ;";
  const struct {
    fs::path dir;
    const char* extra;
  } cases[] = {{root / "new" / "dir", ""}, {root / "kept", "--force"}, {root / "one.zip", ""}};
  for (const auto& c : cases) {
    std::string said;
    EXPECT_EQ(ExportSaying(limited, c.dir, c.extra, said), 1) << c.dir;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("vok: cannot write '" + c.dir.string(), 0), 0u) << said;
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
  }
  // Nothing but what was there: no new folder, no temporary one, no zip.
  std::set<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    left.insert(fs::relative(e.path(), root).string());
  }
  EXPECT_EQ(left, (std::set<std::string>{"kept", "kept/index.html"}));
  EXPECT_EQ(Read(root / "kept" / "index.html"), "mine");
  fs::remove_all(root);
}

// With --force, what stands where the archive writes (a file named like
// one of its folders) stops it before anything is replaced.
TEST(ExportDir, FileInTheWayStopsForceBeforeAnyChange) {
  const fs::path dir = fs::temp_directory_path() / ("vok-export-way-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "images") << "not a folder";
  std::ofstream(dir / "index.html") << "mine";
  std::string said;
  EXPECT_EQ(ExportSaying("", dir, "--force", said), 1);
  EXPECT_EQ(said, "vok: '" + (dir / "images").string() +
                      "' is in the way: the archive needs a folder there\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  EXPECT_EQ(Read(dir / "index.html"), "mine");
  fs::remove_all(dir);
}

// An empty folder that cannot be read is not "not empty": the message says
// what is wrong (run as another user when the tests run as root, whom no
// permission stops).
TEST(ExportDir, UnreadableFolderSaysSo) {
  const fs::path dir =
      fs::temp_directory_path() / ("vok-export-closed-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::none);
  std::string prefix;
  if (geteuid() == 0) {
    if (!Installed("setpriv")) GTEST_SKIP() << "running as root without setpriv";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  std::string said;
  EXPECT_EQ(ExportSaying(prefix, dir, "", said), 2);
  EXPECT_EQ(said, "vok: cannot read the folder '" + dir.string() + "': Permission denied\n");
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);
}

}  // namespace
