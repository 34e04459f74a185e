// The release lists in menus 9..23 and the group totals.
#include "menu/release_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/group_totals.h"
#include "content/issue_files.h"
#include "issue_dir_fixture.h"
#include "menu/menu_tree.h"
#include "pc/dos.h"

namespace {

// One shown row: text, key, action, argument.
struct Row {
  std::string text;
  // A KeyCode rather than a char, since heading, blank and notice rows carry 255.
  KeyCode key;
  uint8_t action;
  uint8_t argument;
};

// Copies only the rows up to ItemCount, so leftovers in later slots go unseen; row 1 of the menu
// becomes element 0.
std::vector<Row> Rows(int menu) {
  std::vector<Row> rows;
  for (int i = 1; i <= Menus[menu].ItemCount; ++i) {
    const MenuItem& item = Menus[menu].items[i];
    rows.push_back({item.text.Str(), item.key, item.action, item.argument});
  }
  return rows;
}

void ExpectRows(int menu, const std::vector<Row>& expected) {
  const std::vector<Row> rows = Rows(menu);
  ASSERT_EQ(rows.size(), expected.size()) << "menu " << menu;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].text, expected[i].text) << "menu " << menu << " row " << i + 1;
    EXPECT_EQ(rows[i].key, expected[i].key) << "menu " << menu << " row " << i + 1;
    EXPECT_EQ(rows[i].action, expected[i].action) << "menu " << menu << " row " << i + 1;
    EXPECT_EQ(rows[i].argument, expected[i].argument) << "menu " << menu << " row " << i + 1;
  }
}

// A heading's text starts with two extra characters, the style escape and '2', ahead of the name.
std::string Heading(const std::string& name) {
  return std::string{char(kStyleEscape), '2'} + name;
}

class Lists : public IssueDir {
 protected:
  // SortMode is set before InitMenuTree, which reads it.
  void SetUp() override {
    IssueDir::SetUp();
    SortMode = 1;
    InitMenuTree();
  }
  // Every row of menus 9..23 and the totals, to compare two builds.
  std::string Snapshot() {
    // The totals are part of the text, so a build that adds to the old totals instead of starting
    // afresh shows up as a difference.
    std::string s;
    for (int m = 9; m <= kMenuCount; ++m) {
      for (const Row& r : Rows(m)) {
        s += std::to_string(m) + "|" + r.text + "|" + std::to_string(r.key) + "|" +
             std::to_string(r.action) + "|" + std::to_string(r.argument) + "\n";
      }
    }
    for (int g = 1; g <= kGroupCount; ++g) {
      s += std::to_string(GroupTotals[g].release_count) + " " +
           std::to_string(GroupTotals[g].byte_total) + " " +
           FormatReal(GroupTotals[g].score_total, 3) + "\n";
    }
    return s;
  }
};

// Group 2 has eleven releases (labels 1..9, A, B), group 5 one of type 0;
// two releases of group 0 stand in "Other".
std::vector<ReviewRecord> FixtureIndex() {
  // A record's position is its review number, which the rows carry as their argument: the eleven
  // games are 0..10, "Orphan One" 11, "Lone" 12 and "Orphan Two" 13.
  std::vector<ReviewRecord> records;
  for (int i = 0; i < 11; ++i) {
    ReviewRecord r = MakeRecord("Game " + std::to_string(i), 2, 3, 1000);
    r.playability = 2;
    records.push_back(r);
  }
  records.push_back(MakeRecord("Orphan One", 0, 1, 5000));
  records.push_back(MakeRecord("Lone", 5, 0, 700));
  records.push_back(MakeRecord("Orphan Two", 0, 9, 5000));
  return records;
}

TEST_F(Lists, ByGroupFromAFixtureIndex) {
  // The index must be on disk before the build, which reads it and stops the program if it is
  // missing.
  WriteIndex(FixtureIndex());
  BuildReleaseLists(1);
  EXPECT_EQ(Menus[1].items[1].argument, 7);
  EXPECT_EQ(Menus[7].ItemCount, 15);  // "Other" has releases
  // Group g is listed in menu g + 8, so group 2 is in menu 10. The heading and the blank row below
  // it have action 0.
  std::vector<Row> group2 = {{Heading("Lodestar International"), 255, 0, 0}, {"", 255, 0, 0}};
  // Labels count releases, not rows: "1" stands in row 3, and the tenth release gets "A".
  const char labels[] = "123456789AB";
  for (int i = 0; i < 11; ++i) {
    group2.push_back({std::string{labels[i]} + ") Game " + std::to_string(i), KeyCode(labels[i]), 4,
                      uint8_t(i)});
  }
  ExpectRows(10, group2);
  // A group without releases still gets its heading, with a notice in place of the list.
  ExpectRows(9, {{Heading("Quasar Crack Team"), 255, 0, 0},
                 {"", 255, 0, 0},
                 {"This group has not released any warez.", 255, 0, 0}});
  ExpectRows(
      13, {{Heading("The Grimoire Circle"), 255, 0, 0}, {"", 255, 0, 0}, {"1) Lone", '1', 4, 12}});
  // "Other" has neither heading nor blank row, so its labels start in row 1.
  ExpectRows(23, {{"1) Orphan One", '1', 4, 11}, {"2) Orphan Two", '2', 4, 13}});
  // Totals: group 0 counts nowhere; presets of groups 1 and 12.
  EXPECT_EQ(GroupTotals[2].release_count, 11);
  EXPECT_EQ(GroupTotals[2].byte_total, 11000);
  // Each of the eleven releases adds 1 + 0.002, which makes 11.022; the sum is a floating-point
  // one, hence the tolerance.
  EXPECT_NEAR(GroupTotals[2].score_total, 11 * (1 + 1000.0 / 500000), 1e-9);
  EXPECT_EQ(GroupTotals[1].release_count, 0);
  // The preset bytes are there even with no release, while the count stays 0.
  EXPECT_EQ(GroupTotals[1].byte_total, 706238);
  EXPECT_EQ(GroupTotals[12].byte_total, 271358);
  EXPECT_EQ(GroupTotals[5].byte_total, 700);
  // The sum is 989296; the 5000 bytes of each orphan must not turn up in any group.
  int32_t all_bytes = 0;
  for (int g = 1; g <= kGroupCount; ++g) all_bytes += GroupTotals[g].byte_total;
  EXPECT_EQ(all_bytes, 706238 + 271358 + 11000 + 700);
  // CurrentReview holds the last record.
  EXPECT_EQ(CurrentReview.game_name.Str(), "Orphan Two");
}

TEST_F(Lists, ByTypeFromAFixtureIndex) {
  WriteIndex(FixtureIndex());
  BuildReleaseLists(2);
  EXPECT_EQ(Menus[1].items[1].argument, 8);
  EXPECT_EQ(Menus[8].ItemCount, 10);
  // Type t is listed in menu t + 8, so type 3 is in menu 11.
  EXPECT_EQ(Rows(11).size(), 13u);  // type 3: heading, empty row, eleven releases
  EXPECT_EQ(Rows(11)[12].text, "B) Game 10");
  ExpectRows(
      9, {{Heading("Action/Arcade"), 255, 0, 0}, {"", 255, 0, 0}, {"1) Orphan One", '1', 4, 11}});
  ExpectRows(10, {{Heading("Educational"), 255, 0, 0},
                  {"", 255, 0, 0},
                  {"No releases of this type.", 255, 0, 0}});
  // Type 0 goes to "Other", which is menu 18 in this mode and menu 23 by group.
  ExpectRows(18, {{"1) Lone", '1', 4, 12}});
  for (int m = 19; m <= kMenuCount; ++m) EXPECT_EQ(Menus[m].ItemCount, 0) << m;
  EXPECT_EQ(GroupTotals[2].release_count, 11);  // the totals do not depend on the mode
}

TEST_F(Lists, EmptyOtherListsHideTheirItem) {
  WriteIndex({MakeRecord("Only", 3, 4)});
  BuildReleaseLists(1);
  EXPECT_EQ(Menus[7].ItemCount, 14);
  BuildReleaseLists(2);
  EXPECT_EQ(Menus[8].ItemCount, 9);
  // The build by type leaves the row count of menu 7 as the build by group set it.
  EXPECT_EQ(Menus[7].ItemCount, 14);
}

TEST_F(Lists, SwitchingModesTwiceGivesTheSameListsAndTotals) {
  // Both modes fill the same menus, so rows of one could survive into the other. By group "Other"
  // fills menu 23, which must be empty again by type.
  WriteIndex(FixtureIndex());
  BuildReleaseLists(1);
  const std::string first = Snapshot();
  BuildReleaseLists(2);
  BuildReleaseLists(1);
  EXPECT_EQ(Snapshot(), first);
  BuildReleaseLists(2);
  const std::string by_type = Snapshot();
  BuildReleaseLists(1);
  BuildReleaseLists(2);
  EXPECT_EQ(Snapshot(), by_type);
}

// A menu holds 16 rows: the 15th release of a group and the 17th of "Other"
// are dropped from the lists but still count in the totals.
TEST_F(Lists, ListsKeepWithinTheMenu) {
  std::vector<ReviewRecord> records;
  // Fifteen releases and the two heading rows would need 17 rows. The last one shown is the
  // fourteenth, G13, with label "E".
  for (int i = 0; i < 15; ++i) records.push_back(MakeRecord("G" + std::to_string(i), 4, 1, 10));
  for (int i = 0; i < 17; ++i) records.push_back(MakeRecord("O" + std::to_string(i), 0, 0));
  WriteIndex(records);
  BuildReleaseLists(1);
  ASSERT_EQ(Menus[12].ItemCount, 16);
  EXPECT_EQ(Menus[12].items[16].text.Str(), "E) G13");
  ASSERT_EQ(Menus[23].ItemCount, 16);
  // Without heading rows 16 releases fit, so the last is O15 with label "G".
  EXPECT_EQ(Menus[23].items[16].text.Str(), "G) O15");
  EXPECT_EQ(GroupTotals[4].release_count, 15);
  EXPECT_EQ(GroupTotals[4].byte_total, 150);
}

// Review numbers above 50 have no page: such records get no row, but they
// still count in the totals.
TEST_F(Lists, RecordsPast50GetNoRow) {
  std::vector<ReviewRecord> records;
  // These 51 records take the numbers 0..50, so the two "Past" records below become 51 and 52.
  // Group 1 gets every fourteenth record from 0 on.
  for (int n = 0; n <= 50; ++n) records.push_back(MakeRecord("N", uint8_t(n % 14 + 1), 1));
  records.push_back(MakeRecord("Past", 1, 1, 7));
  records.push_back(MakeRecord("Past", 0, 0));
  WriteIndex(records);
  BuildReleaseLists(1);
  EXPECT_EQ(Menus[9].ItemCount, 2 + 4);  // records 0, 14, 28, 42
  // The four listed records and number 51, which has no row.
  EXPECT_EQ(GroupTotals[1].release_count, 5);
  EXPECT_EQ(GroupTotals[1].byte_total, 706238 + 7);
  // Record 52 is the only one for "Other"; without a row it leaves that list empty, and the item
  // stays hidden.
  EXPECT_EQ(Menus[7].ItemCount, 14);
}

// Group numbers above 14 are listed and counted like group 0.
TEST_F(Lists, GroupAbove14IsOther) {
  // Both numbers are out of range, the group 99 and the type 42, so the record lands in "Other" in
  // either mode.
  WriteIndex({MakeRecord("Stray", 99, 42, 5)});
  BuildReleaseLists(1);
  ExpectRows(23, {{"1) Stray", '1', 4, 0}});
  BuildReleaseLists(2);
  ExpectRows(18, {{"1) Stray", '1', 4, 0}});
  for (int g = 1; g <= kGroupCount; ++g) EXPECT_EQ(GroupTotals[g].release_count, 0);
}

TEST_F(Lists, MissingOrPartialIndexStops) {
  // RunProgram hands back the exit code of the stopped program: 2 with no index file, 100 when the
  // file ends inside a record.
  EXPECT_EQ(pc::RunProgram([] { BuildReleaseLists(1); }), 2);
  WriteIndex({MakeRecord("A", 1, 1)});
  // The stream is a temporary and closes at the end of this statement, so the extra bytes are in
  // the file before the next build reads it.
  std::ofstream(dir / kIssueIndexName, std::ios::binary | std::ios::app) << "partial";
  EXPECT_EQ(pc::RunProgram([] { BuildReleaseLists(1); }), 100);
}

TEST_F(Lists, TheRealIssue) {
  if (!CopyRealIssueFiles()) GTEST_SKIP() << "the issue files are not built";
  BuildReleaseLists(1);
  EXPECT_EQ(Menus[7].ItemCount, 14);  // no release of this issue is "Other"
  ExpectRows(9, {{Heading("Quasar Crack Team"), 255, 0, 0},
                 {"", 255, 0, 0},
                 {"1) Tunnel Fury", '1', 4, 0},
                 {"2) Skyhawk Vanguard", '2', 4, 3},
                 {"3) Blood & Brass", '3', 4, 10}});
  ExpectRows(11, {{Heading("Ironwood Releasing"), 255, 0, 0},
                  {"", 255, 0, 0},
                  {"This group has not released any warez.", 255, 0, 0}});
  // Indexed by group number, so element 0 is unused. The counts add up to 11, the records 0..10.
  const int releases[15] = {0, 3, 2, 0, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 1};
  for (int g = 1; g <= kGroupCount; ++g) EXPECT_EQ(GroupTotals[g].release_count, releases[g]) << g;
  EXPECT_GT(GroupTotals[1].byte_total, 706238);
  const std::string by_group = Snapshot();
  BuildReleaseLists(2);
  EXPECT_EQ(Menus[8].ItemCount, 9);
  ExpectRows(9, {{Heading("Action/Arcade"), 255, 0, 0},
                 {"", 255, 0, 0},
                 {"1) Tunnel Fury", '1', 4, 0},
                 {"2) Mars: The Red Frontier", '2', 4, 9}});
  // "Blood & Brass" was row "3)" of its group and is "2)" here; the label follows the list, but
  // the argument stays 10.
  ExpectRows(12, {{Heading("Role Playing"), 255, 0, 0},
                  {"", 255, 0, 0},
                  {"1) Dominion of Ash", '1', 4, 1},
                  {"2) Blood & Brass", '2', 4, 10}});
  BuildReleaseLists(1);
  EXPECT_EQ(Snapshot(), by_group);
}

}  // namespace
