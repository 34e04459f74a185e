// vok-kit check: the shipped issue passes, and a table of folders, each the
// shipped manifest with one rule broken, gives the expected lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command.h"
#include "folder_checks.h"
#include "host/read_file.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// The folder as it is in the source tree. Tests read it in place; whatever they change is a copy
// made by FolderWith.
fs::path ShippedIssue() {
  return fs::path(std::getenv("VOK_SOURCE_DIR")) / "assets";
}

// A failed read is recorded with EXPECT, as a function that returns a value cannot use ASSERT, and
// the caller gets the text as it then stands.
std::string ShippedManifest() {
  std::string text;
  EXPECT_TRUE(host::ReadFile(ShippedIssue() / "issue.txt", text));
  return text;
}

// The shipped manifest with the line `from` replaced by `to` (which may be
// several lines, or none).
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = ShippedManifest();
  // The line end is part of the search, so `from` must reach to the end of a line: "magazine: VOK"
  // does not match a longer name that starts the same way. The first such place is taken, and
  // `from` may itself span several lines.
  const size_t at = text.find(from + "\n");
  EXPECT_NE(at, std::string::npos) << from;
  // The old line end goes with the line. An empty `to` therefore removes the line whole, with no
  // empty line left behind, and the lines below it move up by one. If `from` was not found, the
  // manifest comes back unchanged and the test has already failed above.
  if (at != std::string::npos) text.replace(at, from.size() + 1, to.empty() ? "" : to + "\n");
  return text;
}

// A copy of the shipped folder, with its manifest replaced.
fs::path FolderWith(const std::string& manifest) {
  // The directory must come back empty each time: fs::copy is given no overwrite option and throws
  // when a file is already there.
  const fs::path dir = FreshDirForThisTest("kit");
  fs::copy(ShippedIssue(), dir, fs::copy_options::recursive);
  // Binary mode writes the bytes as the case gives them. The stream is a temporary, so the file is
  // closed before the folder is checked.
  std::ofstream(dir / "issue.txt", std::ios::binary) << manifest;
  return dir;
}

// Joins what the check reports into one text, a "file:line:column: message" line for each, in the
// order given. Paths are made relative to the folder and get forward slashes, so the expected
// texts hold wherever the copy lies.
std::string Lines(const fs::path& dir) {
  std::string out;
  for (const manifest::Diagnostic& d : CheckIssueFolder(dir)) {
    out += fs::relative(d.file, dir).generic_string() + ":" + std::to_string(d.line) + ":" +
           std::to_string(d.column) + ": " + d.message + "\n";
  }
  return out;
}

// `count` lines of `line`, without the last line end.
std::string Repeated(const std::string& line, int count) {
  // The first line stands before the loop, so a count of 1 gives just that line. Callers add the
  // last line end when they put the text in place.
  std::string text = line;
  for (int i = 1; i < count; ++i) text += "\n" + line;
  return text;
}

// Counts from 1, as the messages do, by adding the line ends in front of the place found. The line
// must be in the text, and the first match counts; the table test passes the line that Edited has
// just put in.
int LineOf(const std::string& text, const std::string& line) {
  const size_t at = text.find(line + "\n");
  int n = 1;
  for (size_t i = 0; i < at; ++i) n += text[i] == '\n';
  return n;
}

}  // namespace

TEST(KitCheck, TheShippedIssueHasNoBrokenRule) {
  // Also the base for the tables below: they compare the whole output, so a fault in the shipped
  // folder itself would turn up in the cases too.
  EXPECT_EQ(Lines(ShippedIssue()), "");
}

TEST(KitCheck, EachBrokenRuleGivesItsLine) {
  // One character over the 35 that a group's or the magazine's name may have.
  const std::string long_name(36, 'x');
  // 3 + 48 = 51 characters, one over what an item may have.
  const std::string long_text = "1) " + std::string(48, 'y');
  // In `expected`, "+1" stands for the line after "@". It serves the cases where `to` has two
  // lines and the second one is at fault, such as a key given twice.
  struct Case {
    const char* from;      // a line of the shipped manifest
    std::string to;        // what it becomes
    std::string expected;  // with "@" for the line number of `to`
  };
  // Columns count from 1 and point at the faulty part: in "group: QUASAR | Quasar Crack Team |
  // lots" the word "lots" starts at 37. A missing key has no line and is reported at 0:0. Some
  // edits rightly give two lines: sending item 2.1 to page 99 names a page without a file and also
  // leaves page 100 with no item that opens it. The long licence is 50 characters and 51
  // exclamation marks, one over 100.
  const Case cases[] = {
      {"group: SABLE | Sable Incorporated", "group: SABLE | " + long_name,
       "issue.txt:@:16: a group's long name is 36 characters long (at most 35)\n"},
      {"group: SABLE | Sable Incorporated", "group: SABLE",
       "issue.txt:@:8: expected \"short name | long name [| bytes carried over]\"\n"},
      {"group: QUASAR | Quasar Crack Team | 706238", "group: QUASAR | Quasar Crack Team | lots",
       "issue.txt:@:37: the bytes carried over \"lots\" is not a number from 0 to 2147483647\n"},
      {"group: ZEPHYR | Zephyr Release Team",
       "group: ZEPHYR | Zephyr Release Team\ngroup: NOVA | Nova Fifteen",
       "issue.txt:+1:1: more than 14 groups\n"},
      // A review's group and type numbers run up to the manifest's counts.
      {"group: ZEPHYR | Zephyr Release Team", "",
       "reviews/06-hollow-spire.txt:3:0: group number must be a whole number from 0 to 13, not "
       "\"14\"\n"},
      {"type: Text Adventure", "",
       "reviews/06-hollow-spire.txt:8:0: type number must be a whole number from 0 to 8, not "
       "\"9\"\n"},
      {"type: Text Adventure", "type: Text Adventure \x01",
       "issue.txt:@:7: a type's name: character U+0001 is not a printable code page 437 "
       "character\n"},
      {"item 2.1: 1) Notes from the Editor | page 100", "item 2.1: " + long_text + " | page 100",
       "issue.txt:@:11: an item's text is 51 characters long (at most 50)\n"},
      {"item 2.1: 1) Notes from the Editor | page 100", "item 2.1: 1) Notes | page 99",
       "issue.txt:@:27: page 99 has no file articles/099-*.txt\n"
       "articles/100-notes-from-the-editor.txt:0:0: no menu item a reader can reach opens page "
       "100 (an item's action \"page 100\"), so the issue and its archive would leave it out (or "
       "say \"unlisted page: 100\" in issue.txt)\n"},
      {"item 3.2: 2) Static Line BBS [ANSI] | text screen 110",
       "item 3.2: 2) Static Line BBS [ANSI] | text screen 111",
       "issue.txt:@:51: page 111 has no file ansi/111-*.ans\n"
       "ansi/110-static-line-bbs.ans:0:0: no menu item a reader can reach opens page 110 (an "
       "item's action \"text screen 110\"), so the issue and its archive would leave it out (or "
       "say \"unlisted page: 110\" in issue.txt)\n"},
      {"item 1.5: 5) Options | menu 4", "item 1.5: 5) Options | menu 9",
       "issue.txt:@:29: menu \"9\" is not a number from 2 to 6\n"},
      {"item 1.5: 5) Options | menu 4", "item 1.5: 5) Options | open the options",
       "issue.txt:@:24: unknown action \"open the options\"\n"},
      {"item 1.5: 5) Options | menu 4", "item 1.17: 5) Options | menu 4",
       "issue.txt:@:8: the item's slot \"17\" is not a number from 1 to 16\n"},
      {"item 1.5: 5) Options | menu 4", "item 1.5: 5) Options | menu 4\nitem 1.5: 5) More | menu 4",
       "issue.txt:+1:6: item 1.5 is given twice\n"},
      {"item 1.3: 3) Author's Notes | menu 2", "",
       "issue.txt:0:0: menu 1 shows 5 items, but item 1.3 is missing\n"},
      {"menu 6 items: 2", "menu 6 items: 3",
       "issue.txt:@:0: menu 6 shows 3 items, but item 6.3 is missing\n"},
      {"item 2.6: 6) A Word on Fakes | page 114", "item 2.6: 6) A Word on Fakes | reviews",
       "issue.txt:@:32: \"reviews\" is the action of item 1.1 only\n"},
      {"credits: 8 |", "credits: 16 |",
       "issue.txt:@:10: the colour \"16\" is not a number from 0 to 15\n"},
      {"credits: 8 |", "credits: 8 | " + std::string(80, '-'),
       "issue.txt:@:14: credits text is 80 characters long (at most 79)\n"},
      {"month iso: 1994-06", "month iso: June 1994",
       "issue.txt:@:12: \"month iso\" is written YYYY-MM\n"},
      // The magazine, issue and month stand as they are in the desktop and
      // Windows files, and the name is printed by the program.
      {"magazine: VOK", "magazine: V&K",
       "issue.txt:@:12: \"magazine\" may not hold '&' (none of \" & < > \\ ; [ ])\n"},
      {"month: June 1994", "month: June; 1994",
       "issue.txt:@:12: \"month\" may not hold ';' (none of \" & < > \\ ; [ ])\n"},
      {"magazine: VOK", "magazine: " + long_name,
       "issue.txt:@:11: the magazine's name is 36 characters long (at most 35)\n"},
      {"advert motto: ABANDON ALL HOPE, YE WHO DIAL HERE", "advert motto: A\nadvert motto: B",
       "issue.txt:+1:1: \"advert motto\" is given twice\n"},
      {"advert line: VOK DISTRIBUTION SITE", "advert line: VOK | SITE",
       "issue.txt:@:14: expected one text\n"},
      {"signature: VOK", "signature: VOKMAGS",
       "issue.txt:@:12: the signature is 1 to 6 capital letters or digits (the keyboard "
       "buffer's 15 keys hold them between dots)\n"},
      {"signature: VOK", "signature: Vok",
       "issue.txt:@:12: the signature is 1 to 6 capital letters or digits (the keyboard "
       "buffer's 15 keys hold them between dots)\n"},
      {"signature: VOK", "", "issue.txt:0:0: \"signature\" is missing\n"},
      {"signature: VOK", "signature: VOK\nball letters: VOKS",
       "issue.txt:+1:15: \"ball letters\" are 1 to 3 letters or digits, one a ball\n"},
      {"signature: VOK", "signature: VOK\nball letters: V-K",
       "issue.txt:0:0: the ball letters \"V-K\" holds U+002D -, which the pictures cannot draw "
       "(letters A to Z, digits and spaces only) (the pictures draw it: `artgen` cannot, and the "
       "build would show the pictures drawn before)\n"},
      {"magazine: VOK", "", "issue.txt:0:0: \"magazine\" is missing\n"},
      // The song's credit: its title and author, and a borrowed song's licence.
      {"song title: afterglow", "",
       "issue.txt:0:0: \"song title\" is missing: the song's title "
       "as the archive credits it\n"},
      {"song title: afterglow", "song title: " + std::string(61, 'a'),
       "issue.txt:@:13: the song's title is 61 characters long (at most 60)\n"},
      {"song title: afterglow", "song title: after\tglow",
       "issue.txt:@:18: the song's title holds U+0009, a control character\n"},
      {"song author: Halfnote", "song author: Halfnote\nsong author: Halfnote",
       "issue.txt:+1:1: \"song author\" is given twice\n"},
      {"song author: Halfnote", "song author: Moxy",
       "issue.txt:0:0: \"song licence\" is missing: Moxy is not on the staff, so the song is "
       "borrowed; say under which licence (\"song licence: CC BY 4.0\")\n"},
      {"song author: Halfnote",
       "song author: Moxy\nsong licence: CC BY-SA 4.0, from The Mod Archive, and then some " +
           std::string(51, '!'),
       "issue.txt:+1:15: the song's licence is 101 characters long (at most 100)\n"},
      {"magazine: VOK", "magazine VOK",
       "issue.txt:@:1: expected \"key: value\"\nissue.txt:0:0: \"magazine\" is missing\n"},
      {"magazine: VOK", "magazines: VOK",
       "issue.txt:@:1: unknown key \"magazines\"\nissue.txt:0:0: \"magazine\" is missing\n"},
  };
  for (const Case& c : cases) {
    const std::string text = Edited(c.from, c.to);
    std::string expected = c.expected;
    // Without a line end in `to`, find gives npos and substr takes the whole text.
    const std::string first_line = c.to.substr(0, c.to.find('\n'));
    // An empty `to` left no line to look for. Those cases have no mark in their expected text, so
    // the 0 is not used.
    const int line = c.to.empty() ? 0 : LineOf(text, first_line);
    for (const auto& [mark, n] : {std::pair{"@", line}, std::pair{"+1", line + 1}}) {
      const size_t at = expected.find(std::string(":") + mark + ":");
      if (at != std::string::npos)
        expected.replace(at + 1, std::string(mark).size(), std::to_string(n));
    }
    // The whole output must match: a case also fails when its edit sets off a further message that
    // is not listed.
    EXPECT_EQ(Lines(FolderWith(text)), expected) << "from: " << c.from << "\nto: " << c.to;
  }
}

TEST(KitCheck, AllBrokenRulesInOneRunAndExitCodes) {
  // Three separate faults: a colour above 15, a line without a key, and item 1.5 given a second
  // time at the very end. All are to be reported together, so the check may not stop at the first.
  const std::string text =
      Edited("credits: 8 |", "credits: 99 |\nbogus line") + "item 1.5: again | menu 3\n";
  const fs::path dir = FolderWith(text);
  int lines = 0;
  // Lines ends each diagnostic with a line end, so counting them counts the diagnostics.
  for (const char ch : Lines(dir)) lines += ch == '\n';
  EXPECT_EQ(lines, 3);

  // The program itself is run from here on, for its exit codes: 1 for a folder with a broken rule,
  // 0 for a good one, 2 for a command it does not know. The quotes keep a path with spaces in one
  // piece.
  const std::string kit = std::string("'") + VOK_KIT + "' ";
  int code = -1;
  RunCommand(kit + "check '" + dir.string() + "'", &code);
  EXPECT_EQ(code, 1);
  // A good folder prints nothing at all.
  EXPECT_EQ(RunCommand(kit + "check '" + ShippedIssue().string() + "'", &code), "");
  EXPECT_EQ(code, 0);
  RunCommand(kit + "frobnicate x 2>/dev/null", &code);
  EXPECT_EQ(code, 2);
}

TEST(KitCheck, TheOtherFilesRulesGiveTheirLines) {
  // `from` may cover several lines, as with the two scores, but it must end where a line ends.
  // `expected` holds real line numbers, as there are no marks here.
  struct Case {
    const char* file;
    const char* from;  // a line of the shipped file ("" for the whole file)
    std::string to;
    const char* expected;
  };
  // The two edits of article 114 are sized to hit one limit each. 90 short lines in place of one
  // bring it to 130 lines, over the 125. 84 lines of 50 characters stop at 124, within the lines
  // allowed, but at 5570 bytes exceed the 5000. In the ANSI case the clear sequence takes the
  // first four bytes, so the bad move is at column 5.
  const Case cases[] = {
      {"reviews/00-tunnel-fury.txt", "playability: 8\ngraphics: 7", "playability: 80\ngraphics: 70",
       "reviews/00-tunnel-fury.txt:18:0: playability must be a whole number from 0 to 10, not "
       "\"80\"\n"
       "reviews/00-tunnel-fury.txt:19:0: graphics must be a whole number from 0 to 10, not "
       "\"70\"\n"},
      {"reviews/03-skyhawk-vanguard.txt", "reviewer: Nightjar", "",
       "reviews/03-skyhawk-vanguard.txt:0:0: field \"reviewer\" is missing\n"},
      {"reviews/03-skyhawk-vanguard.txt", "quality: 18", "quality: 16",
       "reviews/03-skyhawk-vanguard.txt:0:0: review 3 (Skyhawk Vanguard): the text names 2 "
       "points off quality, but 20 - quality is 4: say \"four points off quality\" (in words), "
       "once or in parts that add up to it\n"},
      {"articles/113-vok-review-policy.txt", "VOK Review Policy", std::string(51, 'x'),
       "articles/113-vok-review-policy.txt:1:0: wider than 50 characters\n"},
      {"articles/114-a-word-on-fakes.txt", "in doubt, call it a fake: it usually is one.",
       Repeated("x", 90),
       "articles/114-a-word-on-fakes.txt:130:0: the text has 130 lines, at most 125 (the page "
       "buffer)\n"},
      {"articles/114-a-word-on-fakes.txt", "in doubt, call it a fake: it usually is one.",
       Repeated(std::string(50, 'x'), 84),
       "articles/114-a-word-on-fakes.txt:124:0: the text has 5570 bytes, at most 5000 (the page "
       "builder's work buffer)\n"},
      {"art/balls.txt", "palette 101 0 0 33", "palette 101 0 0 34",
       "art/balls.txt:0:0: the palette: entry 101 is (0,0,34), must be (0,0,33)\n"},
      {"music/vok.mod", "", "M.K.", "music/vok.mod:0:0: too short for the header\n"},
      {"ansi/110-static-line-bbs.ans", "", "\x1b[2J\x1b[30;1HGone\r\n",
       "ansi/110-static-line-bbs.ans:1:5: row 30, column 1 is off the 80x25 screen: the move is "
       "skipped\n"},
  };
  for (const Case& c : cases) {
    // The manifest stays as shipped; FolderWith serves here to make the copy.
    const fs::path dir = FolderWith(ShippedManifest());
    std::string text;
    ASSERT_TRUE(host::ReadFile(dir / c.file, text)) << c.file;
    // An empty `from` replaces the whole file, as the music and ANSI cases do, where there is no
    // text line to look for.
    if (*c.from == 0) {
      text = c.to;
    } else {
      const size_t at = text.find(std::string(c.from) + "\n");
      ASSERT_NE(at, std::string::npos) << c.from;
      // Takes the line end along, as Edited does, so an empty `to` removes the line.
      text.replace(at, std::string(c.from).size() + 1, c.to.empty() ? "" : c.to + "\n");
    }
    // Binary mode matters for the ANSI case, whose escape bytes and CR LF must reach the file
    // unchanged.
    std::ofstream(dir / c.file, std::ios::binary) << text;
    EXPECT_EQ(Lines(dir), c.expected) << c.file;
    fs::remove_all(dir);
  }
}

TEST(KitCheck, MissingAndExtraFilesGiveTheirLines) {
  // A case sets `remove`, or `copy` together with `to`; pointers left null are skipped below.
  struct Case {
    const char* remove;  // a file of the shipped folder taken away, or
    const char* copy;    // copied to `to`
    const char* to;
    const char* expected;
  };
  // 88:37 is where item 2.6 names its page in the shipped manifest. These cases leave the manifest
  // alone, so the number is written out and has to follow when lines are added above that item.
  const Case cases[] = {
      {"articles/114-a-word-on-fakes.txt", nullptr, nullptr,
       "issue.txt:88:37: page 114 has no file articles/114-*.txt\n"},
      // The articles are the folder's: one more is the issue's own, and
      // a menu must open it.
      {nullptr, "articles/114-a-word-on-fakes.txt", "articles/120-fakes-again.txt",
       "articles/120-fakes-again.txt:0:0: no menu item a reader can reach opens page 120 (an "
       "item's action \"page 120\"), so the issue and its archive would leave it out (or say "
       "\"unlisted page: 120\" in issue.txt)\n"},
      {nullptr, "articles/114-a-word-on-fakes.txt", "articles/070-fakes.txt",
       "articles/070-fakes.txt:0:0: page code 70 is outside 71..255 (the engine's article "
       "codes)\n"},
      {nullptr, "ansi/110-static-line-bbs.ans", "articles/120-bbs.ans",
       "articles/120-bbs.ans:0:0: is left out by the build: pages are named NNN-*.txt (NNN the "
       "page code)\n"},
      {nullptr, "ansi/110-static-line-bbs.ans", "ansi/114-fakes.ans",
       "ansi/114-fakes.ans:0:0: page 114 is also articles/114-a-word-on-fakes.txt (one file a "
       "page code)\n"},
      // The reviews are as many as the folder holds.
      {nullptr, "reviews/10-blood-and-brass.txt", "reviews/11-blood-and-brass-again.txt", ""},
      {nullptr, "art/intro_logo.png", "art/background.png",
       "art/background.png:0:0: is 210x64, must be 320x200\n"},
  };
  for (const Case& c : cases) {
    const fs::path dir = FolderWith(ShippedManifest());
    if (c.remove) fs::remove(dir / c.remove);
    // Overwriting is allowed because `to` may be a file that the copy already has, for a case that
    // swaps a picture for one of another size.
    if (c.copy) fs::copy_file(dir / c.copy, dir / c.to, fs::copy_options::overwrite_existing);
    // An empty `expected` means that the added file is accepted: an eleventh-numbered review needs
    // no change elsewhere.
    EXPECT_EQ(Lines(dir), c.expected);
    fs::remove_all(dir);
  }
}

// A group's release list shows 14 releases (its menu's 16 rows, less the
// heading): the 15th is refused, where the engine would drop its row.
TEST(KitCheck, AFullReleaseListGivesTheFileBeyondIt) {
  const fs::path dir = FolderWith(ShippedManifest());
  // QUASAR has 00, 03 and 10; twelve more make 15.
  for (int n = 11; n <= 22; ++n) {
    // The copies keep the group number of the original, so each one adds a release to the same
    // group. Numbers from 11 up follow the last shipped review.
    fs::copy_file(dir / "reviews/00-tunnel-fury.txt",
                  dir / ("reviews/" + std::to_string(n) + "-tunnel-fury-again.txt"));
  }
  // The message names the last file by number, the one that goes over the limit, and not the
  // group's earlier releases.
  EXPECT_EQ(Lines(dir),
            "reviews/22-tunnel-fury-again.txt:0:0: is the 15th release of group 1, whose list "
            "shows at most 14\n");
  // With 14 releases the list is exactly full, and that must pass without a message.
  fs::remove(dir / "reviews/22-tunnel-fury-again.txt");
  EXPECT_EQ(Lines(dir), "");
  fs::remove_all(dir);
}
