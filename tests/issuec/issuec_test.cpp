// The compiler's rules, on small made-up reviews.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "issue_source.h"
#include "test_dir.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kBaseFields = {
    {"game name", "Test Game"},
    {"file name/size", "TEST.ZIP x 1"},
    {"group number", "3"},
    {"group text", ""},
    {"distributor/date", "Nobody 05/01/94"},
    {"installed size", "2000000"},
    {"zip size", "1000000"},
    {"type number", "1"},
    {"type text", ""},
    {"sound", "SB"},
    {"video", "VGA"},
    {"installation notes 1", "Run it"},
    {"installation notes 2", ""},
    {"review time", "1 hour"},
    {"docs", "None"},
    {"cheats", "None found"},
    {"reviewer", "Tester"},
    {"playability", "8"},
    {"graphics", "8"},
    {"originality", "4"},
    {"sound score", "7"},
    {"quality", "19"},
    {"bonus", "0"},
    {"penalty", "5"},
};
// Three text lines, the empty one between the paragraphs included. ChecksTotals and
// WritesRecordsAndLines count on that number.
const char* const kBaseText = "First line.\n\nSecond paragraph.\n";
constexpr int kFirstTextLine = 26;  // 24 fields and the empty line above it

// A source with one field changed (`key` empty: none; `value` null: the
// field left out) and the given text.
std::string Source(const std::string& key = "", const char* value = "",
                   const std::string& text = kBaseText) {
  std::string out;
  for (const auto& [k, v] : kBaseFields) {
    // No field has an empty name, so the default `key` matches nothing and gives the valid base. A
    // misspelt `key` would do the same without a word.
    if (k != key) {
      // An empty value still gets the space after its colon, as in "group text: ".
      // WritesRecordsAndLines searches for exactly that form.
      out += k + ": " + v + "\n";
    } else if (value) {
      out += k + ": " + value + "\n";
    }
  }
  return out + "\n" + text;
}

// Puts the sources first and lets the limits be left out. Default limits ask for no fixed totals,
// so a single review or 51 of them can pass.
std::string Compile(const std::vector<SourceFile>& sources, IssueFiles& files,
                    IssueLimits limits = {}) {
  return CompileIssue(sources, limits, files);
}

// The name r.txt is the one At() puts in front of its line numbers, so the two must change
// together. The compiled files are dropped: callers look at the message alone.
std::string CompileOne(const std::string& text) {
  IssueFiles files;
  return Compile({{"r.txt", text}}, files);
}

// The usual position in a message, with column 0 for a fault of the whole line. Cases that expect
// a real column spell the prefix out themselves.
std::string At(int line) {
  return "r.txt:" + std::to_string(line) + ":0: ";
}

// Both texts are std::string because Source and At build them while the table is being filled.
struct RuleCase {
  const char* name;
  std::string source;
  std::string message;  // expected start of the message; empty: accepted
};

TEST(IssueCompiler, ChecksEveryRule) {
  // The widest line that passes and the first that does not.
  const std::string w50(50, 'x');
  const std::string w51(51, 'x');
  // Limits are mostly tried from both sides. "~1", 46 letters and "~4" make 50 bytes and pass;
  // with 47 letters just 47 characters show, but the line is 51 bytes and is refused. Columns
  // count characters from 1: in "cheats: none | all" the bar is the 14th. The c_str() pointers
  // come from temporaries that live until the table is filled, and Source has copied them by then.
  const RuleCase cases[] = {
      {"valid", Source(), ""},
      {"50 visible characters", Source("", "", w50 + "\n"), ""},
      {"51 visible characters", Source("", "", "ok\n" + w51 + "\n"),
       At(kFirstTextLine + 1) + "line has 51 visible characters, at most 50"},
      {"escapes take no space", Source("", "", "~1" + std::string(46, 'x') + "~4\n"), ""},
      {"escapes take bytes of the 50 shown", Source("", "", "~1" + std::string(47, 'x') + "~4\n"),
       At(kFirstTextLine) + "line is 51 bytes with its escapes"},
      {"escape digit", Source("", "", "~2Heading~4\n"), At(kFirstTextLine) + "\"~\" must be"},
      {"stray tilde", Source("", "", "about ~ 5 MB\n"), At(kFirstTextLine) + "\"~\" must be"},
      {"ends in colour 1", Source("", "", "~1Heading\n"),
       At(kFirstTextLine) + "the line ends in colour 1"},
      {"trailing space", Source("", "", "word \n"), At(kFirstTextLine) + "line ends in a space"},
      {"empty first text line", Source("", "", "\nword\n"), At(kFirstTextLine) + "empty line"},
      {"two empty lines", Source("", "", "a\n\n\nb\n"), At(kFirstTextLine + 2) + "empty line"},
      {"empty last text line", Source("", "", "a\n\n"), At(kFirstTextLine + 1) + "empty line"},
      {"control character", Source("", "", "tab\there\n"), At(kFirstTextLine) + "character U+0009"},
      // The page's font draws space to "`" and a to z: every other
      // character is named at its column, in the text and the header.
      {"character the font cannot draw", Source("", "", "STRAT\xC3\xA9GIE {x}\n"),
       "r.txt:26:6: the text: U+00E9 \xC3\xA9 cannot be drawn"},
      {"character the font cannot draw in a field", Source("cheats", "none | all"),
       "r.txt:16:14: cheats: U+007C | cannot be drawn"},
      {"an empty game name", Source("game name", ""), At(1) + "the game name is empty"},
      {"character that reads as an escape", Source("", "", "a \xC2\xB7 b\n"),
       At(kFirstTextLine) + "character U+00B7"},
      {"character outside code page 437", Source("", "", "5 \xE2\x82\xAC\n"),
       At(kFirstTextLine) + "character U+20AC"},
      {"bad UTF-8", Source("", "", "caf\xE9\n"),
       At(kFirstTextLine) + "the text is not valid UTF-8"},
      {"game name at capacity", Source("game name", std::string(35, 'G').c_str()), ""},
      {"game name over capacity", Source("game name", std::string(36, 'G').c_str()),
       At(1) + "game name is 36 characters, capacity 35"},
      {"file name/size over capacity", Source("file name/size", "ABCDEFGH.ZIP x 10 parts"),
       At(2) + "file name/size is 23 characters, capacity 20"},
      {"review time over capacity", Source("review time", "eleven hours"),
       At(14) + "review time is 12 characters, capacity 10"},
      {"notes over capacity", Source("installation notes 2", "Copy all disks, then INSTALL.BAT"),
       At(13) + "installation notes 2 is 32 characters, capacity 29"},
      {"category above 10", Source("playability", "11"),
       At(18) + "playability must be a whole number from 0 to 10"},
      {"sound score above 10", Source("sound score", "12"), At(21) + "sound score must be"},
      {"quality above 20", Source("quality", "21"),
       At(22) + "quality must be a whole number from 0 to 20"},
      {"bonus above 10", Source("bonus", "11"), At(23) + "bonus must be"},
      {"penalty above 15", Source("penalty", "16"),
       At(24) + "penalty must be a whole number from 0 to 15"},
      {"group above 14", Source("group number", "15"),
       At(3) + "group number must be a whole number from 0 to 14"},
      {"type above 9", Source("type number", "10"),
       At(8) + "type number must be a whole number from 0 to 9"},
      {"size with units", Source("zip size", "12 MB"), At(7) + "zip size must be a whole number"},
      {"negative size", Source("installed size", "-1"), At(6) + "installed size must be"},
      {"size beyond 32 bits", Source("zip size", "2147483648"), At(7) + "zip size must be"},
      {"missing field", Source("docs", nullptr), At(0) + "field \"docs\" is missing"},
      {"group 0 without group text", Source("group number", "0"),
       At(0) + "group number 0 needs a group text"},
      {"group text for a listed group", Source("group text", "ACME"),
       At(0) + "group text is shown only for group number 0"},
      {"type text for a listed type", Source("type text", "Puzzle"),
       At(0) + "type text is shown only for type number 0"},
      {"review line count",
       Source("", "",
              [] {
                // One line more than the limit of 105. A lambda called on the spot lets a loop
                // stand inside the table, and as no line is empty, the rules on empty lines stay
                // out of it.
                std::string t;
                for (int i = 0; i < 106; ++i) t += "line\n";
                return t;
              }()),
       At(0) + "review has 106 text lines, at most 105"},
  };
  for (const RuleCase& c : cases) {
    // Every case goes through the whole compiler, so a source must break no rule that is reported
    // ahead of the one it is meant for.
    const std::string error = CompileOne(c.source);
    if (c.message.empty()) {
      EXPECT_EQ(error, "") << c.name;
    } else {
      // Compares as many characters as the expected start has. An error that is shorter, or empty
      // because the source was accepted, gives a shorter substr and fails.
      EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
    }
  }
}

TEST(IssueCompiler, RefusesBadFieldLines) {
  const std::string base = Source();
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {"genre: Shooter\n" + base, At(1) + "unknown field \"genre\""},
      {"game name: Twice\n" + base, At(2) + "field \"game name\" given twice"},
      {"no colon here\n" + base, At(1) + "expected \"key: value\""},
  };
  for (const auto& c : cases) {
    const std::string error = CompileOne(c.source);
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
  }
}

TEST(IssueCompiler, ChecksTotals) {
  IssueFiles files;
  const std::vector<SourceFile> two = {{"a.txt", Source()}, {"b.txt", Source()}};
  // The limits are the expected text lines, the expected reviews and the group and type counts.
  // Two base reviews of three lines each make the 6; the next two calls are each off by one in a
  // single total.
  EXPECT_EQ(Compile(two, files, {6, 2, {}}), "");
  EXPECT_EQ(Compile(two, files, {7, 2, {}}), "the reviews have 6 text lines in all, expected 7");
  EXPECT_EQ(Compile(two, files, {6, 3, {}}), "the issue has 2 reviews, expected 3");
  const std::vector<SourceFile> many(52, SourceFile{"m.txt", Source()});
  EXPECT_EQ(Compile(many, files), "the issue has 52 reviews, at most 51 (review numbers 0..50)");
  // 51 reviews of three lines are 153 text lines, far below the limit on lines, so the number of
  // reviews is tested alone.
  const std::vector<SourceFile> most(51, SourceFile{"m.txt", Source()});
  EXPECT_EQ(Compile(most, files), "");
  // vokissue.txt is one embedded item: 1092 lines of 60 bytes at most.
  std::string lines;
  // 12 reviews of 91 lines make exactly 1092, and 1092 * 60 = 65520 bytes still fit in 65535.
  // Neither 91 lines nor 12 reviews comes near its own limit.
  for (int i = 0; i < 91; ++i) lines += "Line\n";
  std::vector<SourceFile> long_ones(12, SourceFile{"l.txt", Source("", "", lines)});
  EXPECT_EQ(Compile(long_ones, files), "");
  // The 1093rd line would need 65580 bytes. This review now has 92 lines, still under 105, so the
  // total is what gets refused.
  long_ones[0].text += "One more\n";
  EXPECT_EQ(Compile(long_ones, files),
            "the reviews have 1093 text lines in all, at most 1092 (vokissue.txt is one "
            "embedded item of at most 65535 bytes)");
}

// The group and type numbers run up to the issue's counts of each.
TEST(IssueCompiler, NumbersRunToTheIssuesGroupsAndTypes) {
  IssueFiles files;
  // -1 stands for a total that is not checked; the inner pair holds 3 groups and 4 types. The
  // highest number of each must pass, and one more must fail.
  const IssueLimits small{-1, -1, {3, 4}};
  EXPECT_EQ(Compile({{"r.txt", Source("group number", "3")}}, files, small), "");
  EXPECT_EQ(Compile({{"r.txt", Source("type number", "4")}}, files, small), "");
  const struct {
    const char* key;
    const char* value;
    const char* message;
  } cases[] = {
      {"group number", "4", "group number must be a whole number from 0 to 3, not \"4\""},
      {"type number", "5", "type number must be a whole number from 0 to 4, not \"5\""},
  };
  for (const auto& c : cases) {
    const std::string error = Compile({{"r.txt", Source(c.key, c.value)}}, files, small);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // ReviewProblems gets the same source and counts as the compiler and must give the same
    // wording. It returns a list, so the size is asserted before the first entry is read, which
    // also shows that one bad number raises one problem.
    const std::vector<std::string> problems =
        ReviewProblems({"r.txt", Source(c.key, c.value)}, small.counts);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
  }
}

TEST(IssueCompiler, WritesRecordsAndLines) {
  IssueFiles files;
  // Group number 0 needs a group text as well, but Source changes one field at a time, so the
  // second change is made in the finished text.
  std::string with_group_text = Source("group number", "0", "ete\n~1Head~4\n");
  // 13 is the length of "group text: " with its line end.
  with_group_text.replace(with_group_text.find("group text: \n"), 13, "group text: ACME\n");
  ASSERT_EQ(Compile({{"a.txt", Source()}, {"b.txt", with_group_text}}, files), "");
  ASSERT_EQ(files.index.size(), 2u * kRecordSize);
  ASSERT_EQ(files.text.size(), 5u * kTextLineSize);
  const uint8_t* a = files.index.data();
  const uint8_t* b = a + kRecordSize;
  EXPECT_EQ(RecordNumber(a, kFirstLineOffset), 0);
  EXPECT_EQ(a[kLineCountOffset], 3);
  EXPECT_EQ(RecordNumber(b, kFirstLineOffset), 3);
  EXPECT_EQ(b[kLineCountOffset], 2);
  EXPECT_EQ(RecordString(a, 4), "Test Game");
  EXPECT_EQ(RecordString(b, 61), "ACME");
  EXPECT_EQ(b[220], 0);
  EXPECT_EQ(a[220], 3);
  EXPECT_EQ(a[219], 1);
  EXPECT_EQ(RecordNumber(a, 93), 2000000);
  EXPECT_EQ(a[97], 0x40);  // 1000000 = 0x000F4240, little-endian
  EXPECT_EQ(a[98], 0x42);
  EXPECT_EQ(a[99], 0x0F);
  EXPECT_EQ(a[100], 0x00);
  // The scores in the order of the base fields from playability to penalty, one byte each, side by
  // side in the record.
  const uint8_t scores[7] = {8, 8, 4, 7, 19, 0, 5};
  EXPECT_EQ(std::vector<uint8_t>(a + 396, a + 403), std::vector<uint8_t>(scores, scores + 7));
  EXPECT_DOUBLE_EQ(GameScore(a), 29.5);
  // Behind each string's counted characters the bytes stay zero.
  for (const FieldInfo& f : kFields) {
    if (f.kind != FieldKind::Text) continue;
    // A string field is a count byte followed by room for `limit` characters. "Test Game" has
    // count 9 and a capacity of 35, so bytes 10 to 35 behind its offset are checked.
    for (int i = 1 + a[f.offset]; i <= f.limit; ++i) EXPECT_EQ(a[f.offset + i], 0) << f.key;
  }
  // Lines are stored without line ends, 60 bytes each and padded with spaces, so line n starts at
  // n * 60: an empty line is 60 spaces, and the second review begins at 180.
  const std::string text(files.text.begin(), files.text.end());
  EXPECT_EQ(text.substr(0, 60), "First line." + std::string(49, ' '));
  EXPECT_EQ(text.substr(60, 60), std::string(60, ' '));
  EXPECT_EQ(text.substr(180, 3), "ete");
  // The source's "~" is stored as the byte FA, which is the middle dot in code page 437; a dot
  // typed in a text would read as an escape, hence the U+00B7 case above. The literal is cut after
  // each \xFA because the digit behind it would otherwise be taken as part of the hex number.
  EXPECT_EQ(text.substr(240, 8),
            "\xFA"
            "1Head\xFA"
            "4");
}

TEST(IssueCompiler, ReadsTheFolderInNameOrder) {
  const auto dir = FreshTestDir("issuec-folder");
  std::filesystem::create_directories(dir / "reviews");
  // Created out of name order, with a CMakeLists.txt that also ends in .txt but must not be taken
  // for a review.
  for (const char* name : {"10-late.txt", "02-early.txt", "CMakeLists.txt"}) {
    // Each file holds its own name, so the texts read back show which file came in which place.
    // The unnamed stream closes at the end of the statement, before the folder is read.
    std::ofstream(dir / "reviews" / name) << name;
  }
  // CR LF and a byte-order mark are read as the same text.
  std::ofstream(dir / "reviews" / "05-dos.txt") << "\xEF\xBB\xBF"
                                                   "a: b\r\n\r\nline\r\n";
  std::vector<SourceFile> sources;
  std::vector<Diagnostic> problems;
  ASSERT_TRUE(ReadReviews(WalkIssueFolder(dir), sources, problems));
  // Three of the four files: CMakeLists.txt is passed over.
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0].text, "02-early.txt");
  EXPECT_EQ(sources[1].text, "a: b\n\nline\n");
  EXPECT_EQ(sources[2].text, "10-late.txt");
  std::filesystem::remove_all(dir);
}

}  // namespace
