// vok-kit check on folders an editor makes by accident: files the build
// would leave out, links, devices and pipes, names the build cannot carry,
// texts saved by other systems, menus a reader cannot use, words the
// pictures cannot draw. Each gives its lines, and none makes a tool throw.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "folder_checks.h"
#include "host/read_file.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// VOK_SOURCE_DIR must be set before the tests run: getenv gives null for an unset variable, and a
// path cannot be built from null.
fs::path Shipped() {
  return fs::path(std::getenv("VOK_SOURCE_DIR")) / "assets";
}

// A file that cannot be read is marked with EXPECT rather than ASSERT, as gtest's ASSERT macros
// return without a value and so fit only void functions. The caller goes on with whatever text was
// read.
std::string Read(const fs::path& file) {
  std::string text;
  EXPECT_TRUE(host::ReadFile(file, text)) << file;
  return text;
}

// Binary mode keeps line ends and odd bytes exactly as the case gives them. The stream is a
// temporary, so the file is closed, and complete, by the time the function returns.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The file with `from` made `to` once.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const size_t at = text.find(from);
  // Stops before replace(), which would throw on npos. ASSERT leaves only this function, so the
  // case goes on with the file unedited and its comparison still runs; the message tells that the
  // shipped text no longer holds `from`.
  ASSERT_NE(at, std::string::npos) << from;
  // Only the first match changes, so `from` has to be long enough to pick out the line that is
  // meant.
  text.replace(at, from.size(), to);
  Write(file, text);
}

// The check's lines, each file named within the folder.
std::string Lines(const fs::path& dir) {
  std::string out;
  for (const Diagnostic& d : CheckIssueFolder(dir)) {
    Diagnostic shown = d;
    // The temporary folder's path is cut off so that the expected text can be fixed.
    // lexically_relative works on the path's text alone and follows no link, so a link to nothing
    // or out of the folder keeps its own name here.
    shown.file = fs::path(d.file).lexically_relative(dir).generic_string();
    out += shown.Text() + "\n";
  }
  return out;
}

struct Case {
  const char* what;
  std::function<void(const fs::path&)> make;  // an edit of a copy of the shipped folder
  // The whole output is compared, so the order of the lines counts as much as their words. An
  // empty string means that the edited folder must pass without a line.
  std::string expected;
};

}  // namespace

TEST(KitOddFolders, EachGivesItsLines) {
  // Starts at the colon so that each case can put its own file name before it. Line and column are
  // 0 because the message is about the file as a whole.
  const std::string left_out_review =
      ":0:0: is left out by the build: reviews are named NN-*.txt (two digits: the record "
      "order)\n";
  const Case cases[] = {
      {"a review without its number",
       [](const fs::path& d) {
         fs::copy_file(d / "reviews/00-tunnel-fury.txt", d / "reviews/tunnel-fury.txt");
       },
       "reviews/tunnel-fury.txt" + left_out_review},
      {"notes beside the reviews and another kind of file",
       [](const fs::path& d) {
         // Two ways to miss the pattern NN-*.txt: this one has no number, the next has a number
         // but another ending. The expected lines put 11-extra.md first although it is made
         // second, so they do not follow the order of creation.
         Write(d / "reviews/notes.txt", "to do\n");
         fs::copy_file(d / "reviews/00-tunnel-fury.txt", d / "reviews/11-extra.md");
       },
       "reviews/11-extra.md" + left_out_review + "reviews/notes.txt" + left_out_review},
      {"a file at the top and a folder of its own",
       [](const fs::path& d) {
         // A stray file or folder at the top gets the list of what an issue holds, while a folder
         // inside articles/ gets that folder's naming rule. The folders are left empty: being
         // there is enough to be reported.
         Write(d / "todo.txt", "x\n");
         fs::create_directory(d / "drafts");
         fs::create_directory(d / "articles/old");
       },
       "articles/old:0:0: is a folder; the build reads none inside articles/ (pages are named "
       "NNN-*.txt (NNN the page code))\n"
       "drafts:0:0: is left out by the build: an issue's folder holds issue.txt, README.md, "
       "reviews/, articles/, ansi/, art/ and music/\n"
       "todo.txt:0:0: is left out by the build: an issue's folder holds issue.txt, README.md, "
       "reviews/, articles/, ansi/, art/ and music/\n"},
      {"hidden files are the editor's own",
       [](const fs::path& d) {
         // One dot name at the top and one inside reviews/, so both levels must pass over them.
         fs::create_directory(d / ".git");
         Write(d / "reviews/.00-tunnel-fury.txt.swp", "x");
       },
       ""},
      {"a screen no menu opens",
       [](const fs::path& d) {
         // The copy has a valid name and valid contents, so the one thing wrong with it is that no
         // item's action leads to page 111.
         fs::copy_file(d / "ansi/110-static-line-bbs.ans", d / "ansi/111-x.ans");
       },
       "ansi/111-x.ans:0:0: no menu item a reader can reach opens page 111 (an item's action "
       "\"text screen 111\"), so the issue and its archive would leave it out (or say "
       "\"unlisted page: 111\" in issue.txt)\n"},
      {"an item that leads to an empty menu",
       [](const fs::path& d) {
         // One edit breaks two rules: the item now leads to a menu without items, and menu 4 loses
         // the item that opened it. The edit keeps the number of lines, so 81 and 93 are also the
         // line numbers of the shipped manifest.
         Edit(d / "issue.txt", "item 1.5: 5) Options | menu 4", "item 1.5: 5) Options | menu 5");
       },
       "issue.txt:81:0: item 1.5 leads to menu 5, which has no items\n"
       "issue.txt:93:0: menu 4 is opened by no item a reader can get to from menu 1, so its "
       "items are never seen (give an item the action \"menu 4\")\n"},
      {"two items with one key",
       [](const fs::path& d) {
         // The key comes from the text after the colon, not from the number 2.6, so changing "6)"
         // to "1)" is enough to clash with item 2.1. The later item is the one reported.
         Edit(d / "issue.txt", "item 2.6: 6) A Word", "item 2.6: 1) A Word");
       },
       "issue.txt:88:0: item 2.6 has the key '1' of item 2.1 (an item's key is its text's first "
       "character): only the first is reached by that key\n"},
      {"an empty game name",
       [](const fs::path& d) {
         Edit(d / "reviews/00-tunnel-fury.txt", "game name: Tunnel Fury", "game name:");
       },
       "reviews/00-tunnel-fury.txt:1:0: the game name is empty (the page's title)\n"},
      {"characters the page's font cannot draw",
       [](const fs::path& d) {
         // The columns count from 1: "reviewer: " takes 1 to 10 and "Gutter" 11 to 16, so { is at
         // 17; "ball" takes 18 to 21, so } is at 22. Each character gets a line of its own.
         Edit(d / "reviews/00-tunnel-fury.txt", "reviewer: Gutterball", "reviewer: Gutter{ball}");
         // The two bytes C3 A9 are one character, U+00E9. It comes after the 21 characters of "in
         // doubt, call it a f", hence column 22.
         Edit(d / "articles/114-a-word-on-fakes.txt", "in doubt, call it a fake",
              "in doubt, call it a f\xC3\xA9ke");
       },
       "reviews/00-tunnel-fury.txt:17:17: reviewer: U+007B { cannot be drawn (the menu font draws "
       "space to ` and a to z as A to Z)\n"
       "reviews/00-tunnel-fury.txt:17:22: reviewer: U+007D } cannot be drawn (the menu font draws "
       "space to ` and a to z as A to Z)\n"
       "articles/114-a-word-on-fakes.txt:40:22: the text: U+00E9 \xC3\xA9 cannot be drawn (the "
       "menu font draws space to ` and a to z as A to Z)\n"},
      {"a title the pictures cannot draw",
       [](const fs::path& d) { Edit(d / "issue.txt", "magazine: VOK", "magazine: BYTE-RIOT"); },
       "issue.txt:0:0: the title \"BYTE-RIOT\" holds U+002D -, which the pictures cannot draw "
       "(letters A to Z, digits and spaces only) (the pictures draw it: `artgen` cannot, and the "
       "build would show the pictures drawn before)\n"},
      {"a title too long for the pictures",
       [](const fs::path& d) {
         // Letters and spaces only, so its length is the one rule it breaks: 5 + 1 + 3 + 1 + 3 + 1
         // + 7 = 21 characters, against at most 16.
         Edit(d / "issue.txt", "magazine: VOK", "magazine: NIGHT OWL AND FRIENDS");
       },
       "issue.txt:0:0: the title \"NIGHT OWL AND FRIENDS\" is 21 characters long (at most 16) "
       "(the pictures draw it: `artgen` cannot, and the build would show the pictures drawn "
       "before)\n"},
      {"pictures drawn for another title",
       [](const fs::path& d) { Edit(d / "issue.txt", "magazine: VOK", "magazine: NOVA"); },
       "art/background.png:0:0: was drawn by artgen for other words than issue.txt's title, "
       "issue line, board and advert: run artgen on the folder to draw it again\n"
       "art/intro_logo.png:0:0: was drawn by artgen for other words than issue.txt's title, "
       "issue line, board and advert: run artgen on the folder to draw it again\n"},
      {"an empty manifest", [](const fs::path& d) { Write(d / "issue.txt", ""); },
       "issue.txt:0:0: is empty: a manifest lists the issue's facts, groups, types, menus and "
       "credits (`vok-kit new` writes one to start from)\n"},
      {"a bracket in a value the build's lists carry",
       [](const fs::path& d) { Edit(d / "issue.txt", "month: June 1994", "month: June [1994]"); },
       "issue.txt:13:13: \"month\" may not hold '[' (none of \" & < > \\ ; [ ])\n"},
      {"names the build cannot carry",
       [](const fs::path& d) {
         // Both names fit NN-*.txt, so it is the character inside that gets them refused. The line
         // feed in the second is expected as \x0A, which keeps its message on one line.
         fs::copy_file(d / "reviews/00-tunnel-fury.txt", d / "reviews/11-a;b.txt");
         fs::copy_file(d / "reviews/00-tunnel-fury.txt", d / "reviews/12-a\nb.txt");
       },
       "reviews/11-a;b.txt:0:0: its name holds ';', which the build cannot carry: rename it\n"
       "reviews/12-a\\x0Ab.txt:0:0: its name holds '\\x0A', which the build cannot carry: "
       "rename it\n"},
      {"links to nothing, in a loop and out of the folder",
       [](const fs::path& d) {
         fs::create_symlink("gone.txt", d / "reviews/11-gone.txt");
         // A link to itself is the shortest loop. Its target, like gone.txt above, is taken from
         // the folder the link stands in.
         fs::create_symlink("12-loop.txt", d / "reviews/12-loop.txt");
         // The shipped manifest has to go first, as create_symlink fails on a name that is already
         // there.
         fs::remove(d / "issue.txt");
         // /dev/zero never comes to an end, so a check that followed this link and read to the end
         // would hang. The refused link does not count as a manifest either, hence the last
         // expected line, "is missing".
         fs::create_symlink("/dev/zero", d / "issue.txt");
       },
       "issue.txt:0:0: is a link out of the issue's folder (to /dev/zero): copy the file in "
       "instead\n"
       "reviews/11-gone.txt:0:0: is a link to nothing, or one of a loop of links: copy the file "
       "in instead\n"
       "reviews/12-loop.txt:0:0: is a link to nothing, or one of a loop of links: copy the file "
       "in instead\n"
       "issue.txt:0:0: is missing (every issue has one)\n"},
      {"a pipe in place of a review",
       [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "reviews/11-pipe.txt").c_str(), 0600), 0); },
       "reviews/11-pipe.txt:0:0: is not a plain file (a device, a pipe or a socket): an issue is "
       "made of files\n"},
      {"texts saved with CR LF and a byte-order mark read as they are",
       [](const fs::path& d) {
         for (const char* file : {"reviews/00-tunnel-fury.txt", "issue.txt"}) {
           std::string text = Read(d / file), dos = "\xEF\xBB\xBF";
           // Each LF becomes CR LF and other bytes are copied as they are: "a\n" ends up as EF BB
           // BF 61 0D 0A. Both arms of the choice are made strings so that they have one type.
           for (const char ch : text) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
           Write(d / file, dos);
         }
       },
       ""},
      {"a screen saved as UTF-8",
       [](const fs::path& d) {
         // The escape code's bytes count as columns: ESC [ 2 J are 1 to 4 and "Caf" 5 to 7, so the
         // é is at 8. The dash after it is not UTF-8's second report: one line is expected for the
         // screen.
         Write(d / "ansi/110-static-line-bbs.ans", "\x1b[2JCaf\xC3\xA9 \xE2\x80\x94 open\r\n");
       },
       "ansi/110-static-line-bbs.ans:1:8: the screen is saved as UTF-8 (U+00E9 \xC3\xA9); a "
       "screen is code page 437 bytes: save it as CP437 (or \"IBM PC\", \"DOS\") in your ANSI "
       "editor\n"},
      {"control bytes of a file are shown, not sent to the terminal",
       [](const fs::path& d) {
         // Printed raw, this sequence would set the title of many terminals. The expected line
         // names the character as U+001B and holds no escape byte; the closing \x07 gets no line
         // of its own.
         Edit(d / "reviews/00-tunnel-fury.txt", "reviewer: Gutterball",
              "reviewer: \x1b]0;owned\x07");
       },
       "reviews/00-tunnel-fury.txt:17:0: reviewer: character U+001B is not a printable code page "
       "437 character\n"},
      {"a picture that is not a PNG",
       [](const fs::path& d) { Write(d / "art/advert.png", "GIF89a not a png"); },
       "art/advert.png:0:0: is not a PNG picture that can be read (Not a PNG file): save it "
       "again as an indexed PNG\n"},
      {"a song with effects the player does not play, named once each",
       [](const fs::path& d) {
         std::string song = Read(d / "music/vok.mod");
         for (size_t cell = 0; cell < 40; ++cell) {  // the first ten rows of pattern 0
           // A module's patterns start at byte 1084, with four bytes to a cell and four cells to a
           // row. The low half of a cell's third byte is its effect number.
           char& effect = song[1084 + 4 * cell + 2];
           // The high half belongs to the sample number and is kept. Even cells (channels 1 and 3)
           // get effect 7 and odd ones (2 and 4) effect 4, so 40 cells give the 20 of each that
           // the lines count.
           effect = char((effect & 0xF0) | (cell % 2 ? 0x4 : 0x7));
         }
         Write(d / "music/vok.mod", song);
       },
       "music/vok.mod:0:0: effect 7 (tremolo), which the player does not play: 20 times, first "
       "at pattern 0 row 0 channel 1\n"
       "music/vok.mod:0:0: effect 4 (vibrato), which the player does not play: 20 times, first "
       "at pattern 0 row 0 channel 2\n"},
      {"a text that is not UTF-8",
       [](const fs::path& d) {
         // In UTF-8 a byte E9 must be followed by two continuation bytes, and none is here.
         // "reviewer: Caf" is 13 characters, so the byte is at column 14.
         Edit(d / "reviews/00-tunnel-fury.txt", "reviewer: Gutterball", "reviewer: Caf\xE9");
       },
       "reviews/00-tunnel-fury.txt:17:14: byte \\xE9 is not UTF-8: save the file as UTF-8 text\n"},
  };
  for (const Case& c : cases) {
    // Every case starts from a new copy, so that no edit is seen by the next one.
    const fs::path dir = FreshDirForThisTest("kit");
    fs::copy(Shipped(), dir, fs::copy_options::recursive);
    c.make(dir);
    // EXPECT lets the remaining cases run after one fails, and c.what tells which it was.
    EXPECT_EQ(Lines(dir), c.expected) << c.what;
    // Removes links themselves, not what they point to, so the case with /dev/zero can be cleared
    // like the others.
    fs::remove_all(dir);
  }
}

// A folder whose own path the build cannot carry is refused as a whole.
TEST(KitOddFolders, AFolderNameTheBuildCannotCarry) {
  // The name holds a space too, yet the message expected below names only the semicolon.
  const fs::path dir = FreshDirForThisTest("kit") / "my issue;x";
  fs::copy(Shipped(), dir, fs::copy_options::recursive);
  const std::vector<Diagnostic> problems = CheckIssueFolder(dir);
  // Has to stop the test when the list is empty, as problems[0] is read next. Exactly one entry
  // also shows that no file inside the folder is reported besides.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message,
            "the folder's path holds ';', which the build cannot carry: rename the folder");
  // The parent is the fresh folder itself; removing only `dir` would leave it behind.
  fs::remove_all(dir.parent_path());
}

// Every tool of the kit answers --help on standard output, exit code 0,
// and makes nothing of it; none throws on a temporary folder that is not
// there.
TEST(KitOddFolders, EveryToolAnswersHelp) {
  const fs::path dir = FreshDirForThisTest("kit");
  for (const char* tool :
       {VOK_KIT, VOK_ARTGEN, VOK_COMPOSER, VOK_MANIFESTC, VOK_ISSUEC, VOK_ARTICLEC, VOK_ARTC}) {
    for (const char* args : {" --help", " check --help"}) {
      int code = -1;
      // The tool runs inside the empty folder, so that a file it made in its working folder would
      // show up there. Standard error is thrown away, so "usage: " can be found only if it went to
      // standard output.
      const std::string out = RunCommand(
          "cd " + Quoted(dir) + " && '" + std::string(tool) + "'" + args + " 2>/dev/null", &code);
      EXPECT_EQ(code, 0) << tool << args;
      EXPECT_NE(out.find("usage: "), std::string::npos) << tool << args;
    }
  }
  // Must come before `new p`, which fills the folder.
  EXPECT_TRUE(fs::is_empty(dir));
  int code = -1;
  // TMPDIR is set for this one command only. Standard error is joined in here, so that a failure
  // shows what the tool said.
  const std::string out =
      RunCommand("cd " + Quoted(dir) + " && TMPDIR=/nonexistent '" VOK_KIT "' new p 2>&1", &code);
  EXPECT_EQ(code, 0) << out;
  // The issue made without a temporary folder has to be a whole one: checking it gives no output.
  EXPECT_EQ(RunKit({"check", (dir / "p").string()}, code), "");
  fs::remove_all(dir);
}

// build refuses a build folder that holds something else, or the issue's
// own folder, before it touches anything.
TEST(KitOddFolders, BuildRefusesAFolderThatIsNotABuilds) {
  const fs::path dir = FreshDirForThisTest("kit");
  fs::copy(Shipped(), dir / "issue", fs::copy_options::recursive);
  fs::create_directories(dir / "photos");
  // A single file of no use to a build, whose name is looked for again after the three refusals.
  Write(dir / "photos/cat.png", "x");
  int code = -1;
  std::string out = RunKit({"build", (dir / "issue").string(), (dir / "photos").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("holds files and is not the folder of an earlier vok-kit build"),
            std::string::npos)
      << out;
  out = RunKit({"build", (dir / "issue").string(), (dir / "issue").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("is the issue's folder or inside it"), std::string::npos) << out;
  // A folder inside the issue that does not exist yet: the refusal must also come before it is
  // created, which is tested at the end.
  out = RunKit({"build", (dir / "issue").string(), (dir / "issue/out").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(std::vector<std::string>({"cat.png"}),
            std::vector<std::string>(
                {fs::directory_iterator(dir / "photos")->path().filename().string()}));
  EXPECT_FALSE(fs::exists(dir / "issue/out"));
  fs::remove_all(dir);
}

// A flood of one file's rules is cut to the first 20 and a count.
TEST(KitOddFolders, AFloodIsCut) {
  const fs::path dir = FreshDirForThisTest("kit");
  fs::copy(Shipped(), dir, fs::copy_options::recursive);
  std::string text = Read(dir / "reviews/00-tunnel-fury.txt");
  // The added line ends give 29 broken rules: 20 are printed and the other 9 only counted.
  text += std::string(30, '\n');
  Write(dir / "reviews/00-tunnel-fury.txt", text);
  int code = -1;
  // Goes through the tool rather than CheckIssueFolder, since the cut is looked for in what the
  // tool prints.
  const std::string out = RunKit({"check", dir.string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("00-tunnel-fury.txt: 9 more broken rules not shown (the first 20 are "
                     "above)\n"),
            std::string::npos)
      << out;
  fs::remove_all(dir);
}
