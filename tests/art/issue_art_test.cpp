// The generators draw the shipped issue's committed art from its manifest,
// and other titles in pictures that keep the art's rules.
#include "issue_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art_folder.h"
#include "host/read_file.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

// VOK_SOURCE_DIR must be set before the program starts, because this path is built during static
// initialization, ahead of any test.
const fs::path kShipped = fs::path(std::getenv("VOK_SOURCE_DIR")) / "assets";
const char* const kDrawnFiles[] = {"background.png", "intro_logo.png", "advert.png", "balls.txt"};

// A file that cannot be read or parsed marks the test as failed, but the caller still gets a
// manifest and goes on, since gtest's ASSERT macros cannot be used in a function that returns a
// value.
manifest::Manifest ShippedManifest() {
  std::string text;
  EXPECT_TRUE(host::ReadFile(kShipped / "issue.txt", text));
  manifest::Manifest m;
  std::vector<manifest::Diagnostic> problems;
  EXPECT_TRUE(manifest::ReadManifest("issue.txt", text, m, problems));
  return m;
}

// An art folder (the art/ of an issue's folder) with the shipped font,
// drawn from the words.
fs::path Draw(const IssueArtWords& words, const std::string& name) {
  const fs::path dir = FreshTestDir("issue-art-" + name) / "art";
  fs::create_directories(dir);
  for (const char* font : {"glyphs-5x5.txt", "glyphs-6x6.txt"})
    fs::copy_file(kShipped / "art" / font, dir / font);
  std::string error;
  EXPECT_TRUE(WriteIssueArt(words, dir.string(), error)) << error;
  // The result is the art/ folder inside the test folder, so callers clean up by removing its
  // parent.
  return dir;
}

std::string Bytes(const fs::path& path) {
  std::string bytes;
  EXPECT_TRUE(host::ReadFile(path, bytes)) << path;
  return bytes;
}

TEST(IssueArt, TheShippedWordsDrawTheCommittedArt) {
  const fs::path dir = Draw(ArtWordsOf(ShippedManifest()), "shipped");
  // Comparing inside EXPECT_TRUE keeps the raw bytes of the pictures out of a failure message,
  // which names the file instead.
  for (const char* file : kDrawnFiles)
    EXPECT_TRUE(Bytes(dir / file) == Bytes(kShipped / "art" / file))
        << "assets/art/" << file << " is not what artgen draws: run artgen assets";
  fs::remove_all(dir.parent_path());
}

TEST(IssueArt, OtherTitlesKeepTheRules) {
  const std::string shipped = Bytes(kShipped / "art" / "background.png");
  // The lengths run from one character to 16, the longest title allowed, and the digits 0 to 9 all
  // occur.
  const char* const titles[] = {"NOVA", "THE BYTE HERALD", "JUMPY QUIZ 0123", "WAX FG 456789",
                                "X",    "ABCDEFGHIJKLMNOP"};
  for (const char* title : titles) {
    IssueArtWords words = ArtWordsOf(ShippedManifest());
    words.title = title;
    words.issue_line = "Issue #12 - September 1995";
    words.board_name = "Lantern Hill";
    // One line is the fewest an advert may have, and the motto is left empty along with it.
    words.advert_lines = {"SYSOP: WICK"};
    words.advert_motto = "";
    const fs::path dir = Draw(words, "title");
    ArtFolder art;
    std::string error;
    // The walk starts at the issue's folder, one level above art/. A folder that does not load
    // ends the test here, as there would be no artwork to check.
    ASSERT_TRUE(LoadArtFolder(WalkIssueFolder(dir.parent_path()), art, error))
        << title << ": " << error;
    EXPECT_EQ(CheckArtwork(art.View()), std::vector<std::string>{}) << title;
    EXPECT_FALSE(Bytes(dir / "background.png") == shipped) << title;
    fs::remove_all(dir.parent_path());
  }
}

TEST(IssueArt, WordsBeyondTheLimitsAreNamed) {
  struct Case {
    const char* what;
    void (*edit)(IssueArtWords&);
    // The whole list of problems must equal this one message, so an edit may break one rule only.
    const char* expected;
  };
  // The numbers follow from the words: "THE BYTE HERALD XL" is 15 + 3 = 18 characters. "The
  // Electroencephalographs" has 26, yet the message counts 22, the length of its last word alone.
  // In "{ok}" both braces lie beyond the font, but just the first is reported.
  const Case cases[] = {
      {"punctuation in the title", [](IssueArtWords& w) { w.title = "VOK!"; },
       "the title \"VOK!\" holds U+0021 !, which the pictures cannot draw (letters A to Z, "
       "digits and spaces only)"},
      {"a long title", [](IssueArtWords& w) { w.title = "THE BYTE HERALD XL"; },
       "the title \"THE BYTE HERALD XL\" is 18 characters long (at most 16)"},
      {"a blank title", [](IssueArtWords& w) { w.title = "  "; }, "the title \"  \" has no letter"},
      {"a long issue line", [](IssueArtWords& w) { w.issue_line = std::string(51, 'I'); },
       "the issue line is 51 characters long (at most 50)"},
      {"a character the font has not", [](IssueArtWords& w) { w.advert_lines[0] = "{ok}"; },
       "an advert line holds U+007B {, which the menu font has not (space to `)"},
      {"a middle dot", [](IssueArtWords& w) { w.issue_line = "Issue #1 \u00b7 January 1995"; },
       "the issue line holds U+00B7 \u00b7, which the menu font has not (space to `)"},
      {"six advert lines", [](IssueArtWords& w) { w.advert_lines.resize(6, "X"); },
       "the advert has 6 lines (1 to 5)"},
      {"a long last word", [](IssueArtWords& w) { w.board_name = "The Electroencephalographs"; },
       "the board's name is 22 characters long (at most 21)"},
  };
  for (const Case& c : cases) {
    IssueArtWords words = ArtWordsOf(ShippedManifest());
    // The unedited words must have no problems, so that the message found below comes from the
    // edit.
    EXPECT_EQ(ArtWordsProblems(words), std::vector<std::string>{});
    c.edit(words);
    EXPECT_EQ(ArtWordsProblems(words), std::vector<std::string>{c.expected}) << c.what;
    std::string error;
    // The folder does not exist, yet the error must be the one about the words: they are checked
    // before the folder matters.
    EXPECT_FALSE(WriteIssueArt(words, "/nonexistent", error)) << c.what;
    EXPECT_EQ(error, c.expected);
  }
}

}  // namespace
