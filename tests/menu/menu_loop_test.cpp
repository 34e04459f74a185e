// The menu loop: the click regions of a menu and its button, Escape up the
// tree, and a key read in the same pass as a click.
#include <algorithm>
#include <vector>

#include "interaction_fixture.h"
#include "menu/menu_tree.h"
#include "music/player.h"
#include "vga/artwork.h"

namespace {

class MenuLoop : public Interaction {
 protected:
  void SetUp() override {
    Interaction::SetUp();
    SortMode = 1;
    InitMenuTree();
    CurrentMenu = 1;
    MenuDepth = 0;
  }
  void Enter(uint8_t menu) {
    MenuDepth = 1;
    ParentMenus[1] = 1;
    CurrentMenu = menu;
  }
};

TEST_F(MenuLoop, RowsAndTheButtonAreClickRegions) {
  for (uint8_t menu : {uint8_t(1), uint8_t(2), uint8_t(4), uint8_t(7)}) {
    for (ClickRegion& r : ClickRegions) r = ClickRegion{1, 2, 3, 4, 5};
    CurrentMenu = menu;  // quit from it at once: its regions stay behind
    pc::PushKey(27, 1);
    ASSERT_TRUE(Finishes(RunMenuLoop)) << int(menu);
    const Menu& m = Menus[menu];
    ASSERT_EQ(RegionCount, m.ItemCount + 1);
    for (int i = 1; i <= m.ItemCount; ++i) {
      const ClickRegion& r = ClickRegions[i];
      EXPECT_EQ(r.left, 0) << i;
      EXPECT_EQ(r.top, 6 * (i - 1) + 20) << i;
      EXPECT_EQ(r.right, 6 * m.items[i].text.length + 20) << i;
      EXPECT_EQ(r.bottom, 6 * i + 19) << i;
      EXPECT_EQ(r.code, m.items[i].key) << i;
    }
    const ClickRegion& button = ClickRegions[m.ItemCount + 1];
    EXPECT_TRUE(button.left == 8 && button.top == 191 && button.right == 36 &&
                button.bottom == 199 && button.code == 27);
    for (int i = m.ItemCount + 2; i <= kMaxRegions; ++i) {
      const ClickRegion& r = ClickRegions[i];
      EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0 && r.code == 0) << i;
    }
  }
}

TEST_F(MenuLoop, OnlyLaterRedrawsRestoreTheBackground) {
  // Row 5 from column 200 on: no menu text, button or pointer reaches it.
  const auto shows_background = [] {
    return std::equal(BackgroundPicture + 5 * 320 + 200, BackgroundPicture + 6 * 320,
                      Frame() + 5 * 320 + 200);
  };
  FillPattern();
  pc::PushKey(27, 1);
  ASSERT_TRUE(Finishes(RunMenuLoop));
  EXPECT_FALSE(shows_background());

  FillPattern();
  Enter(4);
  pc::PushKey(27, 1);
  pc::PushKey(27, 1);
  ASSERT_TRUE(Finishes(RunMenuLoop));
  EXPECT_TRUE(shows_background());
}

TEST_F(MenuLoop, ASubmenuHasItsOwnRegions) {
  // Held on the "Back" button of menu 2: the first waiting pass goes back
  // up, and the top menu's "Quit" under the same spot ends the loop.
  Enter(2);
  std::vector<int> region_counts;
  host.on_sync = [&] { region_counts.push_back(RegionCount); };
  MovePointer(15, 190);
  pc::SetMouseButtons(1);
  ASSERT_TRUE(Finishes(RunMenuLoop));
  host.on_sync = nullptr;
  EXPECT_EQ(CurrentMenu, 1);
  ASSERT_FALSE(region_counts.empty());
  EXPECT_EQ(region_counts.front(), Menus[2].ItemCount + 1);
  EXPECT_EQ(region_counts.back(), Menus[1].ItemCount + 1);
}

TEST_F(MenuLoop, ARowClickActsLikeItsKey) {
  // Row 1 of the options menu toggles the sound; a click at the far left
  // of the row counts, as its region starts at column 0.
  Enter(4);
  SoundOn = true;
  MovePointer(0, 20);  // hot spot (5, 25): row 1
  // The click comes once the loop waits; the way out only after the click
  // was seen, so that no key takes its pass.
  int stage = 0;
  uint64_t clicked_at = 0;
  host.on_sync = [&] {
    const uint64_t polls = pc::MousePollCount();
    if (stage == 0 && polls >= 2) {
      pc::ClickMouse(1);
      clicked_at = polls;
      stage = 1;
    } else if (stage == 1 && polls >= clicked_at + 2) {
      pc::PushKey(27, 1);
      pc::PushKey(27, 1);
      stage = 2;
    }
  };
  ASSERT_TRUE(Finishes(RunMenuLoop));
  host.on_sync = nullptr;
  EXPECT_FALSE(SoundOn);
  EXPECT_EQ(CurrentMenu, 1);
}

TEST_F(MenuLoop, AKeyInTheSamePassAsAClickWins) {
  // The button is held ("Back", then "Quit") while "1" (toggle sound) is
  // waiting: the first pass takes the key, the next ones the button.
  Enter(4);
  SoundOn = true;
  MovePointer(15, 190);
  pc::SetMouseButtons(1);
  pc::PushKey('1', 2);
  ASSERT_TRUE(Finishes(RunMenuLoop));
  EXPECT_FALSE(SoundOn);
  EXPECT_EQ(CurrentMenu, 1);
  EXPECT_EQ(MenuDepth, 0);
}

TEST_F(MenuLoop, EscapeClimbsTheTree) {
  MenuDepth = 2;
  ParentMenus[1] = 1;
  ParentMenus[2] = 7;
  CurrentMenu = 9;
  pc::PushKey(27, 1);
  pc::PushKey(27, 1);
  std::vector<int> menus;
  host.on_sync = [&] {
    if (menus.empty() || menus.back() != CurrentMenu) menus.push_back(CurrentMenu);
  };
  pc::PushKey(27, 1);
  ASSERT_TRUE(Finishes(RunMenuLoop));
  host.on_sync = nullptr;
  EXPECT_EQ(menus, (std::vector<int>{9, 7, 1}));
  EXPECT_EQ(MenuDepth, 0);
  EXPECT_FALSE(pc::KeyPressed());
}

TEST_F(MenuLoop, ToggleSoundWithoutACardChangesOnlyTheSwitch) {
  Enter(4);
  const struct {
    uint16_t port;
    bool sound_on;
    uint16_t want_volume;
  } cases[] = {{0, true, 77}, {0, false, 77}, {0x22C, true, 0}, {0x22C, false, 256}};
  for (const auto& c : cases) {
    Enter(4);
    SoundPort = c.port;
    SoundOn = c.sound_on;
    MusicVolume = 77;
    pc::PushKey('1', 2);
    pc::PushKey(27, 1);
    pc::PushKey(27, 1);
    ASSERT_TRUE(Finishes(RunMenuLoop));
    EXPECT_EQ(SoundOn, !c.sound_on);
    EXPECT_EQ(MusicVolume.load(), c.want_volume) << c.port << c.sound_on;
  }
}

}  // namespace
