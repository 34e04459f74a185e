// The static menus and the navigation state set up at start-up.
#include "menu/menu_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu/menu_place.h"
#include "shell/program_state.h"

namespace {

// One expected row of a menu. The key is a plain char here, so ExpectMenu converts it to KeyCode
// before comparing.
struct Item {
  std::string text;
  char key;
  uint8_t action;
  uint8_t argument;
};

// Rows in Menus count from 1 and the expected list from 0, hence the i + 1. A wrong ItemCount
// leaves only this helper, so the caller still checks its other menus. Slots beyond ItemCount are
// not looked at.
void ExpectMenu(int menu, const std::vector<Item>& items) {
  ASSERT_EQ(Menus[menu].ItemCount, items.size()) << "menu " << menu;
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& m = Menus[menu].items[i + 1];
    EXPECT_EQ(m.text.Str(), items[i].text) << menu << "." << i + 1;
    EXPECT_EQ(m.key, KeyCode(items[i].key)) << menu << "." << i + 1;
    EXPECT_EQ(m.action, items[i].action) << menu << "." << i + 1;
    EXPECT_EQ(m.argument, items[i].argument) << menu << "." << i + 1;
  }
}

class Tree : public ::testing::Test {
 protected:
  // InitMenuTree reads SortMode to choose where menu 1's first item leads, so the program state is
  // reset before the tree is built.
  void SetUp() override {
    ResetProgramState();
    InitMenuTree();
  }
};

TEST_F(Tree, StaticMenus) {
  // With action 1 the argument is the number of the menu to enter. The 7 in the first row comes
  // from the sort mode, the other four are fixed.
  ExpectMenu(1, {{"1) Reviews", '1', 1, 7},
                 {"2) BBS Adverts", '2', 1, 3},
                 {"3) Author's Notes", '3', 1, 2},
                 {"4) Group Scoring", '4', 1, 6},
                 {"5) Options", '5', 1, 4}});
  ExpectMenu(2, {{"1) Notes from the Editor", '1', 4, 100},
                 {"2) Warez in this Issue", '2', 4, 101},
                 {"3) Warez not Reviewed", '3', 4, 102},
                 {"4) Special Releases", '4', 4, 112},
                 {"5) Vok Review Policy", '5', 4, 113},
                 {"6) A Word on Fakes", '6', 4, 114}});
  ExpectMenu(3, {{"1) The Ninth Circle BBS [VGA]", '1', 3, 1},
                 {"2) Static Line BBS [ANSI]", '2', 5, 110}});
  ExpectMenu(4, {{"1) Toggle Sound", '1', 6, 1},
                 {"2) Toggle VOK Balls", '2', 8, 1},
                 {"3) Sort by Group", '3', 7, 1},
                 {"4) Sort by Type of Game", '4', 7, 2}});
  ExpectMenu(5, {});
  ExpectMenu(6, {{"1) Group Scoring System Revision II", '1', 4, 103},
                 {"2) Group Rankings by Size", '2', 9, 0}});
  // The keys go on from 9 with A to F, and row n leads to menu n + 8: row 1 to menu 9, row 15 to
  // menu 23.
  ExpectMenu(7, {{"1) Quasar Crack Team", '1', 1, 9},
                 {"2) Lodestar International", '2', 1, 10},
                 {"3) Ironwood Releasing", '3', 1, 11},
                 {"4) Catalyst Software Division", '4', 1, 12},
                 {"5) The Grimoire Circle", '5', 1, 13},
                 {"6) Halcyon Data Works", '6', 1, 14},
                 {"7) Mantis Cracking Corps", '7', 1, 15},
                 {"8) Outriders of the Net", '8', 1, 16},
                 {"9) Penumbra Software Guild", '9', 1, 17},
                 {"A) Redshift Couriers", 'A', 1, 18},
                 {"B) Sable Incorporated", 'B', 1, 19},
                 {"C) Tangent Distribution Network", 'C', 1, 20},
                 {"D) Wyvern Warez Alliance", 'D', 1, 21},
                 {"E) Zephyr Release Team", 'E', 1, 22},
                 {"F) Other", 'F', 1, 23}});
  // These rows lead to the same menus as those of menu 7, from 9 on, so what menu 9 or 18 stands
  // for depends on the sort mode.
  ExpectMenu(8, {{"1) Action/Arcade", '1', 1, 9},
                 {"2) Educational", '2', 1, 10},
                 {"3) Board Game", '3', 1, 11},
                 {"4) Role Playing", '4', 1, 12},
                 {"5) Sports Simulation", '5', 1, 13},
                 {"6) Flight Simulation", '6', 1, 14},
                 {"7) Auto Simulation", '7', 1, 15},
                 {"8) Graphic Adventure", '8', 1, 16},
                 {"9) Text Adventure", '9', 1, 17},
                 {"A) Other", 'A', 1, 18}});
  // The menus both groupings share have no rows yet after InitMenuTree alone.
  for (int m = 9; m <= kMenuCount; ++m) ExpectMenu(m, {});
}

// Slot 3 of menu 6 is empty and slot 4 holds the unreachable score ranking.
TEST_F(Tree, Menu6HidesTheScoreRanking) {
  // ItemCount of menu 6 is 2, so ExpectMenu never reaches slots 3 and 4 and they are read directly
  // here.
  const MenuItem& slot3 = Menus[6].items[3];
  EXPECT_TRUE(slot3.text.Empty());
  EXPECT_EQ(slot3.key, 0);
  const MenuItem& slot4 = Menus[6].items[4];
  EXPECT_EQ(slot4.text.Str(), "4) Group Rankings by Score");
  EXPECT_EQ(slot4.key, '4');
  EXPECT_EQ(slot4.action, 10);
  EXPECT_EQ(slot4.argument, 0);
}

// A key used twice in a menu would leave the set smaller than ItemCount. Menu 5 passes with an
// empty set and a count of 0.
TEST_F(Tree, ShownRowsHaveTheirOwnKeysAndTextsFit) {
  for (int m = 1; m <= 8; ++m) {
    std::set<KeyCode> keys;
    for (int i = 1; i <= Menus[m].ItemCount; ++i) {
      keys.insert(Menus[m].items[i].key);
      EXPECT_LE(Menus[m].items[i].text.length, 50);
      EXPECT_EQ(Menus[m].items[i].text.View().substr(1, 2), ") ");
      // Unlike items, chars counts from 0, so this is the character in front of the bracket.
      EXPECT_EQ(KeyCode(Menus[m].items[i].text.chars[0]), Menus[m].items[i].key);
    }
    EXPECT_EQ(keys.size(), Menus[m].ItemCount) << m;
  }
}

TEST_F(Tree, NavigationStateAndSortMode) {
  EXPECT_EQ(CurrentMenu, 1);
  EXPECT_EQ(MenuDepth, 0);
  for (int i = 1; i <= kMaxMenuDepth; ++i) EXPECT_EQ(ParentMenus[i], 0);
  EXPECT_EQ(ReviewsMenuBySort[1], 7);
  EXPECT_EQ(ReviewsMenuBySort[2], 8);
  // A new sort mode reaches the tree only when it is built again: the first item's argument then
  // goes from 7 to 8.
  SortMode = 2;
  InitMenuTree();
  EXPECT_EQ(Menus[1].items[1].argument, 8);
  // SortMode is not part of the fixture and outlives the test, so it is put back.
  SortMode = 1;
}

// Menu 12 starts empty, so rows are planted in it and in the parent stack first; the second
// InitMenuTree has to remove them.
TEST_F(Tree, InitClearsEverySlotAndTheParentStack) {
  Menus[12].items[16].text.Assign("stale");
  Menus[12].ItemCount = 16;
  ParentMenus[2] = 7;
  InitMenuTree();
  EXPECT_TRUE(Menus[12].items[16].text.Empty());
  EXPECT_EQ(Menus[12].ItemCount, 0);
  EXPECT_EQ(ParentMenus[2], 0);
}

// A place written by one run and read by the next: each step must be an
// item of the menu above it; the walk stops at the first that is not, and a
// text that is no place changes nothing.
TEST_F(Tree, APlaceIsWalkedDownAsFarAsItsItemsLead) {
  struct Case {
    const char* text;
    const char* reached;  // as MenuPlaceText gives it afterwards
  };
  // In "1 99 2" the walk ends at 99, and the 2 is dropped although menu 1 has an item for it. The
  // "mouse 1" case still reads back as mouse 0, as going to a place leaves the input device alone.
  const Case cases[] = {
      {"sort 1, menus 1", "sort 1, menus 1, mouse 0"},
      {"sort 1, menus 1 4", "sort 1, menus 1 4, mouse 0"},
      {"sort 1, menus 1 7 9", "sort 1, menus 1 7 9, mouse 0"},
      {"sort 1, menus 1 2", "sort 1, menus 1 2, mouse 0"},
      {"sort 1, menus 1 4 7", "sort 1, menus 1 4, mouse 0"},  // menu 4 has no item for 7
      {"sort 1, menus 1 99 2", "sort 1, menus 1, mouse 0"},
      {"sort 1, menus 1 7 9 4", "sort 1, menus 1 7 9, mouse 0"},
      {"sort 1, menus 1 7 9, mouse 1", "sort 1, menus 1 7 9, mouse 0"},
      // No place: where the run was stays.
      {"", "sort 1, menus 1 3, mouse 0"},
      {"sort 3, menus 1 4", "sort 1, menus 1 3, mouse 0"},
      {"sort 1, menus 2 4", "sort 1, menus 1 3, mouse 0"},
      {"menus 1 4", "sort 1, menus 1 3, mouse 0"},
      {"sort 1 menus 1 4", "sort 1, menus 1 3, mouse 0"},
  };
  for (const Case& c : cases) {
    // Each case starts from menu 3, which no case's text names, so a rejected text can be told
    // from one that led to menu 1.
    GoToMenuPlace("sort 1, menus 1 3");
    ASSERT_EQ(MenuPlaceText(), "sort 1, menus 1 3, mouse 0");
    GoToMenuPlace(c.text);
    EXPECT_EQ(MenuPlaceText(), c.reached) << c.text;
  }
}

// The start-up's answer a place carries, if any.
TEST(MenuPlace, NamesTheInputDevice) {
  // -1 means that the text gives no answer: the mouse part is absent, is neither 0 nor 1, or
  // stands without a place before it.
  const std::pair<const char*, int> cases[] = {
      {"sort 1, menus 1 4, mouse 1", 1},
      {"sort 2, menus 1, mouse 0", 0},
      {"sort 1, menus 1 4", -1},
      {"sort 1, menus 1 4, mouse 2", -1},
      {"mouse 1", -1},
      {"", -1},
  };
  for (const auto& [text, answer] : cases) EXPECT_EQ(PlacedMouse(text), answer) << text;
}

TEST(ItemText, IsCutTo50) {
  MenuItem item;
  // Ten characters more than a row's text holds; Assign keeps the first 50 and drops the rest.
  item.text.Assign(std::string(60, 'w'));
  EXPECT_EQ(item.text.Str(), std::string(50, 'w'));
}

}  // namespace
