// vok-kit build of a small issue made from the shipped folder (fewer
// groups, types, reviews and articles, a shorter song): it builds and
// runs, and its archive holds what it has and no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "host/read_file.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// `text` with each of `edits` (a part of it, then what it becomes) made once.
void Edit(std::string& text, std::initializer_list<std::pair<std::string, std::string>> edits) {
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
}

void EditFile(const fs::path& file,
              std::initializer_list<std::pair<std::string, std::string>> edits) {
  std::string text;
  ASSERT_TRUE(host::ReadFile(file, text)) << file;
  Edit(text, edits);
  std::ofstream(file, std::ios::binary) << text;
}

// The shipped song with every one-shot sample of 4 words or more cut to its
// first half: a shorter module of the same patterns.
void ShortenSong(const fs::path& file) {
  std::string song;
  ASSERT_TRUE(host::ReadFile(file, song));
  const auto byte = [&](size_t at) { return int(uint8_t(song[at])); };
  const auto word = [&](size_t at) { return byte(at) << 8 | byte(at + 1); };
  int patterns = 0;
  for (int k = 0; k < 128; ++k) patterns = std::max(patterns, byte(952 + k) + 1);
  size_t data = 1084 + 1024 * size_t(patterns);
  for (int s = 1; s <= 31; ++s) {
    const size_t header = 20 + 30 * size_t(s - 1) + 22;
    const int words = word(header);
    const int kept = words >= 4 && word(header + 6) == 1 ? words / 2 : words;
    song[header] = char(kept >> 8);
    song[header + 1] = char(kept & 0xFF);
    song.erase(data + 2 * size_t(kept), 2 * size_t(words - kept));
    data += 2 * size_t(kept);
  }
  std::ofstream(file, std::ios::binary) << song;
}

// A small issue #7 made from the shipped folder: 2 groups, 4 types, 3
// reviews (the third of a group and a type the issue does not list), 1 article, the
// board screen and the picture advert, a shorter song.
void MakeSmallIssue(const fs::path& dir) {
  fs::copy(fs::path(std::getenv("VOK_SOURCE_DIR")) / "assets", dir, fs::copy_options::recursive);
  for (const char* gone :
       {"reviews/02-pinfall-pro-bowling.txt", "reviews/04-redline-rally-94.txt",
        "reviews/05-the-lanternkeeper.txt", "reviews/06-hollow-spire.txt",
        "reviews/07-fraction-castle.txt", "reviews/08-gambit-master-chess.txt",
        "reviews/09-mars-the-red-frontier.txt", "reviews/10-blood-and-brass.txt",
        "articles/080-cinderfall.txt", "articles/101-warez-in-this-issue.txt",
        "articles/102-warez-not-reviewed.txt", "articles/103-group-scoring-system-revision-ii.txt",
        "articles/112-intros-trainers-and-tools.txt", "articles/113-vok-review-policy.txt",
        "articles/114-a-word-on-fakes.txt"}) {
    ASSERT_TRUE(fs::remove(dir / gone)) << gone;
  }
  fs::rename(dir / "reviews/03-skyhawk-vanguard.txt", dir / "reviews/02-skyhawk-vanguard.txt");
  // Of a type the issue does not list, and of a group it does not track.
  EditFile(dir / "reviews/02-skyhawk-vanguard.txt",
           {{"group number: 1\ngroup text:\n", "group number: 0\ngroup text: ZEPHYR\n"},
            {"type number: 6\ntype text:\n", "type number: 0\ntype text: Flight Simulation\n"}});
  std::string manifest;
  ASSERT_TRUE(host::ReadFile(dir / "issue.txt", manifest));
  const size_t groups = manifest.find("group: IRONWOOD");
  const size_t groups_end = manifest.find("\n\n", groups);
  ASSERT_NE(groups_end, std::string::npos);
  manifest.erase(groups, groups_end + 1 - groups);
  const size_t types = manifest.find("type: Sports Simulation");
  manifest.erase(types, manifest.find("\n\n", types) + 1 - types);
  Edit(manifest,
       {{"issue: Issue #6", "issue: Issue #7"},
        {"month: June 1994\nmonth iso: 1994-06", "month: July 1994\nmonth iso: 1994-07"},
        {"item 2.2: 2) Warez in this Issue | page 101\n"
         "item 2.3: 3) Warez not Reviewed | page 102\n"
         "item 2.4: 4) Special Releases | page 112\n"
         "item 2.5: 5) Vok Review Policy | page 113\n"
         "item 2.6: 6) A Word on Fakes | page 114\n",
         ""},
        {"item 6.1: 1) Group Scoring System Revision II | page 103\n"
         "item 6.2: 2) Group Rankings by Size | size table\n",
         "item 6.1: 1) Group Rankings by Size | size table\n"},
        {"item 6.4: 4) Group Rankings by Score", "item 6.2: 2) Group Rankings by Score"}});
  std::ofstream(dir / "issue.txt", std::ios::binary) << manifest;
  DrawArtAgain(dir);  // its issue line
  ShortenSong(dir / "music" / "vok.mod");
}

}  // namespace

TEST(KitSmallIssue, BuildsAndRuns) {
  const fs::path top = FreshDirForThisTest("kit");
  ASSERT_NO_FATAL_FAILURE(MakeSmallIssue(top / "issue"));
  int code = -1;
  const std::string out =
      RunKit({"build", (top / "issue").string(), SharedBuild().string(), "--native-only"}, code);
  ASSERT_EQ(code, 0) << out;

  // The archive's walk finds everything the small issue has, and no more.
  const fs::path archive = SharedBuild() / "archive";
  for (const char* page :
       {"page-000-tunnel-fury.html", "page-001-dominion-of-ash.html",
        "page-002-skyhawk-vanguard.html", "page-060-group-rankings-by-size.html",
        "page-061-group-rankings-by-score.html", "page-100-notes-from-the-editor.html",
        "screen-110-static-line-bbs-ansi.html", "menu-09-quasar-crack-team.html",
        "menu-10-lodestar-international.html"}) {
    EXPECT_TRUE(fs::exists(archive / page)) << page;
  }
  // The groups' lists show their statistics; the other groups' list none.
  std::string list;
  ASSERT_TRUE(host::ReadFile(archive / "menu-09-quasar-crack-team.html", list));
  EXPECT_NE(list.find("<h2>Statistics</h2>"), std::string::npos);
  ASSERT_TRUE(host::ReadFile(archive / "menu-11-other.html", list));
  EXPECT_EQ(list.find("<h2>Statistics</h2>"), std::string::npos) << list;
  // Nor any left from an issue built into the shared folder before it.
  EXPECT_FALSE(fs::exists(archive / "page-003-redline-rally-94.html"));
  EXPECT_FALSE(fs::exists(archive / "page-101-warez-in-this-issue.html"));
  std::string about;
  ASSERT_TRUE(host::ReadFile(archive / "about.html", about));
  EXPECT_NE(about.find("Issue #7"), std::string::npos);
  // The desktop entry names the issue (the web page: cross_build_test.cpp).
  std::string desktop;
  ASSERT_TRUE(host::ReadFile(SharedBuild() / "assets" / "desktop" / "vok.desktop", desktop));
  EXPECT_NE(desktop.find("\nComment=VOK issue #7, July 1994: "), std::string::npos) << desktop;

  // A reader's tour: a review from the first group's list, the article,
  // the board screen, the group tables.
  const fs::path run = top / "run";
  fs::create_directories(run);
  std::ofstream(run / "tour.script") << "wait 500\nkey n\nwait 9000\n"
                                        "key 1\nwait 800\nkey 1\nwait 800\nshot list\n"
                                        "key 1\nwait 800\nshot review\n"
                                        "key esc\nwait 500\nkey esc\nwait 500\nkey esc\nwait 500\n"
                                        "key 3\nwait 500\nkey 1\nwait 800\nshot article\n"
                                        "key esc\nwait 500\nkey esc\nwait 500\n"
                                        "key 2\nwait 500\nkey 2\nwait 800\nshot screen\n"
                                        "key esc\nwait 800\nkey esc\nwait 500\n"
                                        "key 4\nwait 500\nkey 1\nwait 800\nshot sizes\n"
                                        "key esc\nwait 500\nkey 2\nwait 800\nshot scores\n";
  RunCommand("cd " + Quoted(run) + " && " + Quoted(SharedBuild() / "src" / "vok") +
                 " --headless --script tour.script --out . 2>stderr.txt",
             &code);
  EXPECT_EQ(code, 0);
  std::string screen;
  ASSERT_TRUE(host::ReadFile(run / "screen.txt", screen));
  EXPECT_NE(screen.find("Static Line"), std::string::npos) << screen;
  std::string shots[5];
  const char* names[5] = {"list", "review", "article", "sizes", "scores"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(host::ReadFile(run / (std::string(names[i]) + ".png"), shots[i])) << names[i];
    for (int j = 0; j < i; ++j) EXPECT_NE(shots[i], shots[j]) << names[i] << " " << names[j];
  }
  fs::remove_all(top);
}
