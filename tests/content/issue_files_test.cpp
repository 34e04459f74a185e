// Review pages from the index and text files, and the number texts.
#include "content/issue_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "issue_dir_fixture.h"
#include "pc/dos.h"

namespace {

// Each test writes its own index and text files with the fixture's helpers, loads one review from
// them and compares the lines left in PageBuffer and the count in PageLineCount.
class Review : public IssueDir {
 protected:
  // Clears the page as the page builder does, then loads review n.
  void Load(uint8_t n) {
    // Lines left from an earlier load could otherwise pass for lines of this one, above all where
    // a test expects an empty line.
    for (auto& line : PageBuffer) line.Clear();
    LoadReview(n);
  }
  // Page lines count from 1, so Line(1) is the game name.
  std::string Line(int n) { return PageBuffer[n].Str(); }
};

// Gives each header label a text or number of its own, so that a value printed under the wrong
// label shows up. Group 1 and type 1 take their names from the tables.
ReviewRecord FullRecord() {
  ReviewRecord r = MakeRecord("Tunnel Fury", 1, 1, 1000000);
  r.file_name_size.Assign("TFURY.ZIP / 3");
  r.distributor_date.Assign("Brimstone  05/03/94");
  r.installed_size = 2345678;
  r.sound.Assign("SB, PAS, Adlib");
  r.video.Assign("VGA");
  r.install_notes_1.Assign("Unzip and run TF.EXE");
  r.install_notes_2.Assign("Needs 4 MB");
  r.review_time.Assign("3 hours");
  r.docs.Assign("Complete");
  r.cheats.Assign("None");
  r.reviewer.Assign("Gutterball");
  r.playability = 8;
  r.graphics = 8;
  r.originality = 4;
  r.sound_score = 7;
  r.quality = 19;
  r.penalty = 5;
  return r;
}

TEST_F(Review, HeaderLinesAsLabelledWithTheirEscapes) {
  ReviewRecord r = FullRecord();
  r.review_line_count = 2;
  WriteIndex({r});
  WriteText({"First line of text", "Second"});
  Load(0);
  const std::string s2 = std::string{char(kStyleEscape), '2'};
  // Entry 0 is a filler, so that an index here equals the page line number.
  const std::vector<std::string> expected = {
      "",
      C(1) + "Game Name:" + C(4) + s2 + "Tunnel Fury",
      "",
      C(1) + "Game Type: " + C(4) + "Action/Arcade",
      C(1) + "File Name/Size: " + C(4) + "TFURY.ZIP / 3",
      C(1) + "Group/Dist./Date: " + C(4) + "QUASAR/Brimstone  05/03/94",
      C(1) + "Installed Size: " + C(4) + "2,345,678 bytes",
      C(1) + "Zip Size: " + C(4) + "1,000,000 bytes",
      C(1) + "Installation Notes: " + C(4) + "Unzip and run TF.EXE",
      std::string(24, ' ') + "Needs 4 MB",
      C(1) + "Sound: " + C(4) + "SB, PAS, Adlib",
      C(1) + "Video: " + C(4) + "VGA",
      C(1) + "Docs: " + C(4) + "Complete",
      C(1) + "Cheats: " + C(4) + "None",
      C(1) + "Game Score: " + C(4) + "29.5",
      "  " + C(1) + "Quality: " + C(4) + "19  " + C(1) + "Bonus: " + C(4) + "0  " + C(1) +
          "Penalty: " + C(4) + "5",
      "",
      "First line of text",
      "Second",
      "",
      C(1) + "Review Time: " + C(4) + "3 hours",
      C(1) + "Reviewed By: " + C(4) + "Gutterball",
  };
  ASSERT_EQ(PageLineCount, 21);
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(Line(i), expected[size_t(i)]) << "line " << i;
  // The braces hand the macro a copy instead of a reference to the record's field.
  EXPECT_EQ(int32_t{CurrentReview.zip_size}, 1000000);
  EXPECT_EQ(CurrentReview.reviewer.Str(), "Gutterball");
}

TEST_F(Review, ZeroLinesGiveNineteenAndNumberZeroUsesTheRecordsOwnTexts) {
  ReviewRecord r = MakeRecord("Nothing", 0, 0);
  r.group_text.Assign("LONEWOLF");
  r.type_text.Assign("Puzzle");
  r.distributor_date.Assign("Self 05/01/94");
  r.review_time.Assign("1 hour");
  WriteIndex({r});
  WriteText({});
  Load(0);
  EXPECT_EQ(PageLineCount, 19);
  EXPECT_EQ(Line(3), C(1) + "Game Type: " + C(4) + "Puzzle");
  EXPECT_EQ(Line(5), C(1) + "Group/Dist./Date: " + C(4) + "LONEWOLF/Self 05/01/94");
  EXPECT_EQ(Line(6), C(1) + "Installed Size: " + C(4) + "0 bytes");
  EXPECT_EQ(Line(17), "");
  EXPECT_EQ(Line(18), C(1) + "Review Time: " + C(4) + "1 hour");
  // Compares the label alone: two characters of colour escape and the 13 of "Reviewed By: " make
  // 15.
  EXPECT_EQ(Line(19).substr(0, 15), C(1) + "Reviewed By: ");
}

// Numbers outside the tables read like number 0: the record's own texts.
TEST_F(Review, GroupAbove14AndTypeAbove9ShowTheRecordsOwnTexts) {
  ReviewRecord r = MakeRecord("Stray", 15, 10);
  r.group_text.Assign("STRAY");
  r.type_text.Assign("Oddity");
  WriteIndex({r});
  WriteText({});
  // 15 and 10 are the first numbers past the tables, which end at group 14 and type 9. The second
  // pass tries 255, the largest a byte holds, with type 250.
  for (const uint8_t g : {uint8_t(15), uint8_t(255)}) {
    r.group_number = g;
    r.type_number = uint8_t(g - 5);
    WriteIndex({r});
    Load(0);
    EXPECT_EQ(Line(3), C(1) + "Game Type: " + C(4) + "Oddity");
    // The distributor text is empty here, so the line ends at the slash.
    EXPECT_EQ(Line(5), C(1) + "Group/Dist./Date: " + C(4) + "STRAY/");
  }
}

TEST_F(Review, TextLinesAreTrimmedAtColumn50) {
  // Carriage return and line feed count as columns too: 2 + 48 + 2 is 52 characters, so "yz" falls
  // off.
  const std::string crlf_to_52 = "\r\n" + std::string(48, 'x') + "yz";  // visible up to 52
  const std::string to_59 = std::string(50, 'a') + "bcdefghij";
  // A zero byte inside the line is kept and does not end it; only the blanks after the "c" are
  // dropped.
  const std::string inner_blanks = std::string("ab") + '\0' + "  c   ";
  ReviewRecord r = MakeRecord("Lines", 1, 1);
  r.review_line_count = 5;
  // Text lines are numbered from 0, so 1 skips "not this one".
  r.first_text_line = 1;
  WriteIndex({r});
  WriteText({"not this one", crlf_to_52, to_59, std::string(60, ' '), inner_blanks, ""});
  Load(0);
  EXPECT_EQ(PageLineCount, 24);
  EXPECT_EQ(Line(17), "\r\n" + std::string(48, 'x'));  // loses its last two characters
  EXPECT_EQ(Line(18), std::string(50, 'a'));
  EXPECT_EQ(Line(19), "");
  EXPECT_EQ(Line(20), std::string("ab") + '\0' + "  c");
  EXPECT_EQ(Line(21), "");
}

// With the field capacities of the record, the longest header line is 53
// characters; every page line keeps at most 60.
TEST_F(Review, LongestHeaderTextsFitAndPageLinesKeep60) {
  ReviewRecord r = MakeRecord(std::string(35, 'n'), 0, 1);
  r.group_text.Assign("ABCDEFGHIJ");
  r.distributor_date.Assign("01234567890123456789");
  r.install_notes_2.Assign(std::string(29, 'i'));
  r.cheats.Assign(std::string(40, 'c'));
  WriteIndex({r});
  WriteText({});
  Load(0);
  EXPECT_EQ(Line(5), C(1) + "Group/Dist./Date: " + C(4) + "ABCDEFGHIJ/01234567890123456789");
  EXPECT_EQ(Line(9), std::string(24, ' ') + std::string(29, 'i'));
  EXPECT_EQ(Line(13), C(1) + "Cheats: " + C(4) + std::string(40, 'c'));
  // 2 + 10 + 2 + 2 + 35: colour, label, colour, style escape and the name.
  EXPECT_EQ(Line(1).size(), 51u);
  // 53 + 20 is 73 characters, so Assign has to drop the last 13.
  PageBuffer[5].Assign(Line(5) + std::string(20, 'x'));
  EXPECT_EQ(Line(5).size(), 60u);
}

// The work buffer holds 105 lines: a record asking for more gets 105.
TEST_F(Review, MoreThan105LinesAreCutTo105) {
  ReviewRecord r = MakeRecord("Huge", 1, 1);
  r.review_line_count = 200;
  WriteIndex({r});
  WriteText(std::vector<std::string>(200, "text"));
  Load(0);
  EXPECT_EQ(PageLineCount, 124);
  EXPECT_EQ(Line(121), "text");
  EXPECT_EQ(Line(122), "");
}

// Carries the review number into the lambdas given to RunProgram, which capture nothing.
uint8_t review_to_load = 0;

// One row says which files exist, what they hold, which review is loaded and the exit code
// expected; 0 means the load ran to its end.
struct FailureCase {
  const char* what;
  bool index;
  bool text;
  int records;      // whole records in the index
  int extra_bytes;  // a final partial record
  int32_t first_line;
  uint8_t line_count;
  int text_lines;
  uint8_t review;
  int exit_code;
};

class ReviewFailure : public Review, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReviewFailure, StopsWithTheDosErrorCode) {
  const FailureCase& c = GetParam();
  ReviewRecord r = MakeRecord("X", 1, 1);
  r.first_text_line = c.first_line;
  r.review_line_count = c.line_count;
  if (c.index) {
    // All records are equal, so the outcome depends on the number asked for and not on which
    // record is read.
    WriteIndex(std::vector<ReviewRecord>(size_t(c.records), r));
    if (c.extra_bytes > 0) {
      // Append mode keeps the whole records already written; opening without it would empty the
      // file.
      std::ofstream(dir / kIssueIndexName, std::ios::binary | std::ios::app)
          << std::string(size_t(c.extra_bytes), 'z');
    }
  }
  if (c.text) WriteText(std::vector<std::string>(size_t(c.text_lines), "line"));
  review_to_load = c.review;
  EXPECT_EQ(pc::RunProgram([] { LoadReview(review_to_load); }), c.exit_code) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewFailure,
    ::testing::Values(FailureCase{"no index", false, true, 0, 0, 0, 0, 3, 0, 2},
                      FailureCase{"no text", true, false, 1, 0, 0, 1, 0, 0, 2},
                      FailureCase{"number past the last record", true, true, 2, 0, 0, 1, 3, 3, 100},
                      FailureCase{"number of the partial record", true, true, 1, 100, 0, 1, 3, 1,
                                  100},
                      FailureCase{"first line past the end", true, true, 1, 0, 7, 1, 3, 0, 100},
                      FailureCase{"negative first line", true, true, 1, 0, -1, 1, 3, 0, 100},
                      FailureCase{"more lines than the file", true, true, 1, 0, 1, 3, 3, 0, 100},
                      FailureCase{"all well", true, true, 1, 0, 1, 2, 3, 0, 0}));

TEST(Numbers, FormatThousands) {
  // 999 and 1000 lie on either side of the first comma; the last value is the largest int32_t.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {706238, "706,238"},
      {1234567, "1,234,567"},
      {2147483647, "2,147,483,647"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatThousands(value), text) << value;
}

TEST(Numbers, FormatIntegerAndReal) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(-42), "-42");
  // Scaling before rounding would fail here: 0.15 is stored slightly below its decimal value, yet
  // 0.15 * 10 comes out as exactly 1.5 in doubles and would round to 0.2. The decision has to rest
  // on the stored value itself.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {49.7, 1, "49.7"},
      {-3.0, 1, "-3.0"},
      {0.0, 1, "0.0"},
      {12.25, 0, "12"},
      {1.26, 1, "1.3"},
      // Exact halves round away from zero, whatever the digit before them.
      {0.25, 1, "0.3"},
      {29.25, 1, "29.3"},
      {0.75, 1, "0.8"},
      {-0.25, 1, "-0.3"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},
      {12.5, 0, "13"},
      // Just below a half in binary: not a tie.
      {0.15, 1, "0.1"},
      {1.005, 2, "1.00"},
      {std::nextafter(0.25, 0.0), 1, "0.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReal(c.value, c.decimals), c.text) << c.value;
}

// The first record has the score numbers and zip size of FullRecord, so 29.5 must agree with the
// header line there. The second shows that the penalty is taken off in full, with no floor at
// zero, and that a zip size of 0 is accepted.
TEST(Numbers, GameScore) {
  ReviewRecord r = MakeRecord("S", 1, 1, 1000000);
  r.playability = 8;
  r.graphics = 8;
  r.originality = 4;
  r.sound_score = 7;
  r.quality = 19;
  r.penalty = 5;
  EXPECT_DOUBLE_EQ(GameScore(r), 29.5);
  r = MakeRecord("Bad", 1, 1, 0);
  r.penalty = 255;
  EXPECT_DOUBLE_EQ(GameScore(r), -255.0);
}

// Checks the first and last entries of both tables. The "Other" at index 0 is not what a review
// page prints for number 0; that comes from the record.
TEST(Tables, GroupAndTypeNames) {
  EXPECT_EQ(GroupTable[0].short_name.Str(), "Other");
  EXPECT_EQ(GroupTable[0].long_name.Str(), "Other");
  EXPECT_EQ(GroupTable[1].short_name.Str(), "QUASAR");
  EXPECT_EQ(GroupTable[12].long_name.Str(), "Tangent Distribution Network");
  EXPECT_EQ(GroupTable[14].short_name.Str(), "ZEPHYR");
  EXPECT_EQ(GameTypeNames[0].Str(), "Other");
  EXPECT_EQ(GameTypeNames[9].Str(), "Text Adventure");
}

TEST_F(Review, RealIssueReviewsHaveTheirLineCounts) {
  if (!CopyRealIssueFiles()) GTEST_SKIP() << "the issue files are not built";
  const char* names[11] = {
      "Tunnel Fury",         "Dominion of Ash",        "Pinfall Pro Bowling", "Skyhawk Vanguard",
      "Redline Rally '94",   "The Lanternkeeper",      "Hollow Spire",        "Fraction Castle",
      "Gambit Master Chess", "Mars: The Red Frontier", "Blood & Brass"};
  int total_lines = 0;
  for (uint8_t n = 0; n < 11; ++n) {
    Load(n);
    EXPECT_EQ(CurrentReview.game_name.Str(), names[n]);
    // Holds only while a review has at most 105 text lines, the limit of the work buffer.
    EXPECT_EQ(PageLineCount, 19 + CurrentReview.review_line_count);
    total_lines += CurrentReview.review_line_count;
  }
  EXPECT_EQ(total_lines, 352);
  // The reviews are numbered 0 to 10, so 11 is the first past the end, and its read must fail.
  review_to_load = 11;
  EXPECT_EQ(pc::RunProgram([] { LoadReview(review_to_load); }), 100);
}

}  // namespace
