// The size and score rankings.
#include "content/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/group_totals.h"
#include "content/issue_files.h"
#include "issue_dir_fixture.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"

namespace {

std::string Line(int n) {
  return PageBuffer[n].Str();
}

// The long name on a rank line, between [colour 4] and the padding.
std::string RankName(int line) {
  const std::string s = Line(line);
  std::string name = s.substr(2, s.find(": ") - 2);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string Rank(const std::string& name, const std::string& value, int width) {
  return C(4) + name + PadToWidth(32, int(name.size())) + ": " + C(1) +
         PadToWidth(width, int(value.size())) + value;
}

class Rankings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (GroupTotal& t : GroupTotals) t = GroupTotal{};
    CurrentReview = MakeRecord("Kept", 3, 4, 1234);
  }
};

TEST_F(Rankings, AllEqualKeepsTheTableOrder) {
  BuildSizeTable();
  EXPECT_EQ(PageLineCount, 44);
  EXPECT_EQ(Line(1), C(1) + "Total Meggage per Group this Issue");
  EXPECT_EQ(Line(2), "");
  for (int g = 1; g <= kGroupCount; ++g) {
    EXPECT_EQ(Line(g + 2), Rank(GroupTable[g].long_name.Str(), "0", 11)) << g;
    EXPECT_EQ(Line(g + 28), Rank(GroupTable[g].long_name.Str(), "0", 11)) << g;
  }
  EXPECT_EQ(Line(17), std::string(33, ' ') + C(4) + "------------");
  EXPECT_EQ(Line(18), std::string(34, ' ') + C(1) + std::string(10, ' ') + "0");
  for (int i = 19; i <= 26; ++i) EXPECT_EQ(Line(i), "") << i;
  EXPECT_EQ(Line(27), C(1) + "Cumulative Meggage per Group");
  EXPECT_EQ(Line(43), Line(17));
  EXPECT_EQ(Line(44), Line(18));
  EXPECT_EQ(Line(45), "");
  // Only the game name of CurrentReview is emptied.
  EXPECT_TRUE(CurrentReview.game_name.Empty());
  EXPECT_EQ(int32_t{CurrentReview.zip_size}, 1234);
  EXPECT_EQ(CurrentReview.group_number, 3);
}

// The exchange sort moves ties only as its exchanges carry them, negative
// totals sort below zero, the second ranking keeps the first, and a value wider than its column
// pushes the line to the right (still cut at 60).
TEST_F(Rankings, ScoreTableWithTiesNegativesAndWideValues) {
  GroupTotals[3].score_total = 12.5;
  GroupTotals[9].score_total = 12.5;
  GroupTotals[5].score_total = -4.3;
  GroupTotals[14].score_total = 1234.5;
  BuildScoreTable();
  const std::vector<int> order = {14, 9, 3, 4, 6, 7, 8, 2, 10, 11, 12, 13, 1, 5};
  for (int r = 1; r <= kGroupCount; ++r) {
    EXPECT_EQ(RankName(r + 2), GroupTable[order[size_t(r - 1)]].long_name.Str()) << r;
    EXPECT_EQ(Line(r + 28), Line(r + 2)) << r;
  }
  EXPECT_EQ(Line(1), C(1) + "Group Score for this Issue");
  EXPECT_EQ(Line(27), C(1) + "Cumulative Group Score");
  EXPECT_EQ(Line(3), Rank("Zephyr Release Team", "1234.5", 5));
  EXPECT_EQ(Line(4),
            C(4) + "Penumbra Software Guild" + std::string(9, ' ') + ": " + C(1) + " 12.5");
  EXPECT_EQ(Line(16), Rank("The Grimoire Circle", "-4.3", 5));
  EXPECT_EQ(Line(17), std::string(33, ' ') + C(4) + "------");
  EXPECT_EQ(Line(18), std::string(34, ' ') + C(1) + "1255.2");
}

// The sum is added up in rank order as the lines are written: in group
// order these three make 104.15000000000001 (104.2), in rank order
// 104.14999999999999 (104.1).
TEST_F(Rankings, ScoreSumAddsInRankOrder) {
  GroupTotals[1].score_total = 52.72;
  GroupTotals[2].score_total = 2.27;
  GroupTotals[3].score_total = 49.16;
  BuildScoreTable();
  EXPECT_EQ(Line(18), std::string(34, ' ') + C(1) + "104.1");
  EXPECT_EQ(Line(44), Line(18));
}

TEST_F(Rankings, SizeTableSortsSignedBytesAndCutsLongLines) {
  GroupTotals[2].byte_total = 1500000000;
  GroupTotals[7].byte_total = 706238;
  GroupTotals[11].byte_total = -5;
  BuildSizeTable();
  EXPECT_EQ(RankName(3), "Lodestar International");
  EXPECT_EQ(RankName(4), "Mantis Cracking Corps");
  EXPECT_EQ(RankName(16), "Sable Incorporated");
  EXPECT_EQ(Line(3), Rank("Lodestar International", "1,500,000,000", 11));
  EXPECT_EQ(Line(4), Rank("Mantis Cracking Corps", "706,238", 11));
  EXPECT_EQ(Line(18), std::string(34, ' ') + C(1) + "1,500,706,233");
}

// A name longer than 32 characters gets no padding; the line is cut at 60.
TEST(PadToWidthTest, NeverNegative) {
  EXPECT_EQ(PadToWidth(32, 9), std::string(23, ' '));
  EXPECT_EQ(PadToWidth(5, 5), "");
  EXPECT_EQ(PadToWidth(5, 40), "");
  const std::string name(40, 'n');
  PageBuffer[1].Assign(C(4) + name + PadToWidth(32, 40) + ": " + C(1) + "12345678901");
  EXPECT_EQ(PageBuffer[1].Str(), (C(4) + name + ": " + C(1) + "12345678901").substr(0, 60));
}

class RealRankings : public IssueDir {};

TEST_F(RealRankings, FromTheIssueIndex) {
  if (!CopyRealIssueFiles()) GTEST_SKIP() << "the issue files are not built";
  SortMode = 1;
  InitMenuTree();
  BuildReleaseLists(1);
  BuildSizeTable();
  EXPECT_EQ(RankName(3), "Quasar Crack Team");  // three releases and its preset
  int32_t sum = 0;
  for (int g = 1; g <= kGroupCount; ++g) sum += GroupTotals[g].byte_total;
  EXPECT_EQ(Line(18), std::string(34, ' ') + C(1) +
                          PadToWidth(11, int(FormatThousands(sum).size())) + FormatThousands(sum));
  for (int r = 1; r <= kGroupCount; ++r) EXPECT_EQ(Line(r + 28), Line(r + 2));
  BuildScoreTable();
  for (int r = 1; r <= kGroupCount; ++r) EXPECT_EQ(Line(r + 28), Line(r + 2));
}

}  // namespace
