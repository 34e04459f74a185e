// The issue's compiled vokissue.idx and vokissue.txt: sizes, the text
// ranges of the records, the fields' capacities and ranges, the rules of
// the text lines, and agreement with the issue bible.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/read_file.h"
#include "issue_source.h"

namespace {

// The result of the read is not looked at here: the vector starts empty, and the size assertions
// in SetUp report a file that is missing or short. Without the variable the files are looked for
// below the current directory.
std::vector<uint8_t> ReadIssueFile(const char* name) {
  const char* dir = std::getenv("VOK_BINARY_DIR");
  std::vector<uint8_t> bytes;
  host::ReadFile(std::string(dir ? dir : ".") + "/assets/" + name, bytes);
  return bytes;
}

class IssueFilesTest : public ::testing::Test {
 protected:
  // The sizes are asserted before anything else because the accessors below do no bounds checks; a
  // fatal failure in SetUp keeps the test body from running. 21120 bytes are 352 lines of 60, the
  // same 352 that the records' line counts must add up to.
  void SetUp() override {
    index_ = ReadIssueFile("vokissue.idx");
    text_ = ReadIssueFile("vokissue.txt");
    ASSERT_EQ(index_.size(), 4433u);
    ASSERT_EQ(text_.size(), 21120u);
  }
  // `n` must lie in 0..kRecords - 1; the pointer is into index_ and holds as long as that vector
  // is unchanged.
  const uint8_t* Record(int n) const { return index_.data() + n * kRecordSize; }
  int Byte(int n, const char* key) const { return Record(n)[FieldByKey(key).offset]; }
  std::string Text(int n, const char* key) const {
    return RecordString(Record(n), FieldByKey(key).offset);
  }
  int32_t Number(int n, const char* key) const {
    return RecordNumber(Record(n), FieldByKey(key).offset);
  }

  std::vector<uint8_t> index_;
  std::vector<uint8_t> text_;
};

// The index holds nothing but records of one size, so 4433 bytes make 11 records of 403.
constexpr int kRecords = 11;

// `next` is the line where the following record has to start. Starting at 0 and adding each count
// proves that there is no gap and no overlap, and the final 352 that no line is left over.
TEST_F(IssueFilesTest, RecordsCoverTheTextBackToBack) {
  int next = 0;
  for (int n = 0; n < kRecords; ++n) {
    EXPECT_EQ(RecordNumber(Record(n), kFirstLineOffset), next) << n;
    const int count = Record(n)[kLineCountOffset];
    EXPECT_GE(count, 22) << n;
    EXPECT_LE(count, 45) << n;
    next += count;
  }
  EXPECT_EQ(next, 352);
}

TEST_F(IssueFilesTest, FieldsKeepTheirCapacitiesAndRanges) {
  for (int n = 0; n < kRecords; ++n) {
    for (const FieldInfo& f : kFields) {
      const uint8_t* r = Record(n);
      if (f.kind == FieldKind::Text) {
        ASSERT_LE(r[f.offset], f.limit) << n << " " << f.key;
        // A text field is a length byte followed by room for `limit` characters. What the string
        // does not use must be zero: a 9-character name has its characters at 1 to 9 and zeros
        // from 10 on.
        for (int i = 1 + r[f.offset]; i <= f.limit; ++i) EXPECT_EQ(r[f.offset + i], 0) << f.key;
      } else if (f.kind == FieldKind::Byte) {
        EXPECT_LE(r[f.offset], FieldLimit(f, {})) << n << " " << f.key;
      } else {
        EXPECT_GE(RecordNumber(r, f.offset), 0) << n << " " << f.key;
      }
    }
    EXPECT_FALSE(Text(n, "game name").empty());
    EXPECT_NE(Byte(n, "group number"), 0) << "no release of this issue is Other";
    EXPECT_NE(Byte(n, "type number"), 0);
    // Follows from the two checks above: the group and type texts belong to number 0 only, so a
    // listed number leaves them empty.
    EXPECT_EQ(Text(n, "group text"), "");
    EXPECT_EQ(Text(n, "type text"), "");
    for (const char* key : {"playability", "graphics", "originality", "sound score"}) {
      EXPECT_GE(Byte(n, key), 1) << n << " " << key << " would show an empty bar";
    }
    const int32_t zip = Number(n, "zip size");
    EXPECT_GE(zip, 1000000) << n;
    EXPECT_LE(zip, 14000000) << n;
    const int32_t installed = Number(n, "installed size");
    // An installed size of 0 marks a release that runs from floppy; any other must be larger than
    // its zip file.
    EXPECT_TRUE(installed == 0 || installed > zip) << n;
  }
}

TEST_F(IssueFilesTest, TextLinesFitTheScreen) {
  for (size_t k = 0; k < text_.size() / kTextLineSize; ++k) {
    const uint8_t* line = text_.data() + k * kTextLineSize;
    int end = kTextLineSize;  // behind the last byte that is not padding
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == 0)) --end;
    // `end` counts bytes, so the two bytes of each colour escape use up columns here as well.
    EXPECT_LE(end, kVisibleColumns) << "line " << k << " is cut on the page";
    for (int i = 0; i < end; ++i) {
      if (line[i] == 0xFA) {
        // An escape needs its digit inside the line's used part. The assertion comes first so that
        // line[i + 1] is never padding or a byte of the next line.
        ASSERT_LT(i + 1, end) << "line " << k;
        EXPECT_TRUE(line[i + 1] == '1' || line[i + 1] == '4') << "line " << k;
        // Steps over the digit, so that it is not checked as a character of its own.
        ++i;
      } else {
        EXPECT_GE(line[i], 0x20) << "line " << k;
        EXPECT_NE(line[i], 0xFB) << "line " << k;
      }
    }
  }
}

struct BibleRelease {
  const char* game;
  int type;
  int group;
  const char* distributor_date;
  const char* reviewer;
};

// The position in this table is the record number, so the rows must stay in the order in which the
// reviews are compiled.
const BibleRelease kBible[kRecords] = {
    {"Tunnel Fury", 1, 1, "Brimstone 05/03/94", "Gutterball"},
    {"Dominion of Ash", 4, 2, "Ravenlight 05/06/94", "Vexed"},
    {"Pinfall Pro Bowling", 5, 12, "Sportech 05/09/94", "Gutterball"},
    {"Skyhawk Vanguard", 6, 1, "Aerodyne 05/11/94", "Nightjar"},
    {"Redline Rally '94", 7, 7, "Torque Soft 05/14/94", "Gutterball"},
    {"The Lanternkeeper", 8, 6, "Pendragon 05/17/94", "Calloway"},
    {"Hollow Spire", 9, 14, "Inkwell 05/19/94", "Vexed"},
    {"Fraction Castle", 2, 12, "Brightmind 05/21/94", "Calloway"},
    {"Gambit Master Chess", 3, 2, "Checkmate 05/24/94", "Nightjar"},
    {"Mars: The Red Frontier", 1, 10, "Brimstone 05/27/94", "Gutterball"},
    {"Blood & Brass", 4, 1, "Ravenlight 05/30/94", "Vexed"},
};

TEST_F(IssueFilesTest, AgreesWithTheBible) {
  for (int n = 0; n < kRecords; ++n) {
    const BibleRelease& b = kBible[n];
    EXPECT_EQ(Text(n, "game name"), b.game);
    EXPECT_EQ(Byte(n, "type number"), b.type) << b.game;
    EXPECT_EQ(Byte(n, "group number"), b.group) << b.game;
    EXPECT_EQ(Text(n, "distributor/date"), b.distributor_date);
    EXPECT_EQ(Text(n, "reviewer"), b.reviewer);
  }
}

// What the statistics pages rank: per group the releases and the summed
// game scores.
TEST_F(IssueFilesTest, GroupStatisticsHaveSomethingToRank) {
  // Both maps are keyed by group number and get an entry at a group's first release, so their size
  // is the number of groups with releases.
  std::map<int, double> score;
  std::map<int, int> releases;
  bool penalty = false;
  bool bonus = false;
  bool runs_from_floppy = false;
  for (int n = 0; n < kRecords; ++n) {
    score[Byte(n, "group number")] += GameScore(Record(n));
    ++releases[Byte(n, "group number")];
    penalty = penalty || Byte(n, "penalty") > 0;
    bonus = bonus || Byte(n, "bonus") > 0;
    runs_from_floppy = runs_from_floppy || Number(n, "installed size") == 0;
  }
  // operator[] would add an entry for a group without releases. Groups 1 and 12 both have some, so
  // the size checked below still counts real groups.
  EXPECT_EQ(releases[1], 3);   // QUASAR
  EXPECT_EQ(releases[12], 2);  // TANGENT
  EXPECT_EQ(releases.size(), 7u);
  EXPECT_GT(score[1], score[12]);
  std::vector<double> totals;
  for (const auto& [group, total] : score) totals.push_back(total);
  for (size_t i = 0; i < totals.size(); ++i) {
    // Compares every pair of totals, since two equal ones would leave the order of the ranking
    // open.
    for (size_t j = i + 1; j < totals.size(); ++j) EXPECT_NE(totals[i], totals[j]) << "a tie";
  }
  // The flags need just one record each: the issue as a whole has to contain a penalty, a bonus
  // and a floppy release for the pages to show.
  EXPECT_TRUE(penalty);
  EXPECT_TRUE(bonus);
  EXPECT_TRUE(runs_from_floppy);
}

}  // namespace
