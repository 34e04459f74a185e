// Every text the menu loop draws, for every menu in both groupings of the
// release lists and while it sorts, stays inside the part of the background
// that the art keeps dark and quiet for it.
#include "vga/menu_text_area.h"

#include <algorithm>
#include <string>

#include "embedded/files.h"
#include "interaction_fixture.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "vga/artwork.h"

namespace {

class MenuText : public Interaction {
 protected:
  void SetUp() override {
    Interaction::SetUp();
    UseMouse = false;  // no pointer sprite over the text
    ExtractFiles();
    InitMenuTree();
    host.on_sync = [this] {
      if (measuring) Measure();
    };
  }
  void TearDown() override {
    host.on_sync = nullptr;
    Interaction::TearDown();
  }
  // The pixels above the button's rows that differ from the background.
  void Measure() {
    for (int y = 0; y < kButtonTop; ++y)
      for (int x = 0; x < 320; ++x) {
        if (Frame()[y * 320 + x] == BackgroundPicture[y * 320 + x]) continue;
        drawn = true;
        area.left = std::min(area.left, x);
        area.right = std::max(area.right, x);
        area.top = std::min(area.top, y);
        area.bottom = std::max(area.bottom, y);
      }
  }
  // Shows the menu once from the top of the tree, then quits. The first
  // pass draws over the screen as it is: the background.
  void Show(uint8_t menu, KeyCode first_key = 0) {
    std::copy(BackgroundPicture, BackgroundPicture + 64000, Frame());
    CurrentMenu = menu;
    MenuDepth = 0;
    if (first_key != 0) pc::PushKey(uint8_t(first_key), 1);
    pc::PushKey(27, 1);
    measuring = true;
    ASSERT_TRUE(Finishes(RunMenuLoop)) << int(menu);
    measuring = false;
  }

  static constexpr int kButtonTop = 188;
  bool measuring = false;
  bool drawn = false;
  ScreenArea area{320, 200, -1, -1};
};

TEST_F(MenuText, HoldsEveryMenuText) {
  for (const uint8_t mode : {uint8_t(1), uint8_t(2)}) {
    SortMode = mode;
    BuildReleaseLists(mode);
    for (int menu = 1; menu <= kMenuCount; ++menu) {
      if (Menus[menu].ItemCount > 0) Show(uint8_t(menu));
    }
  }
  // "Sorting..." while the lists are regrouped.
  SortMode = 1;
  Show(4, '4');

  ASSERT_TRUE(drawn);
  const std::string where = "text drawn in " + std::to_string(area.left) + "," +
                            std::to_string(area.top) + ".." + std::to_string(area.right) + "," +
                            std::to_string(area.bottom);
  EXPECT_GE(area.left, MenuTextArea.left) << where;
  EXPECT_GE(area.top, MenuTextArea.top) << where;
  EXPECT_LE(area.right, MenuTextArea.right) << where;
  EXPECT_LE(area.bottom, MenuTextArea.bottom) << where;
}

}  // namespace
