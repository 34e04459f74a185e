// The walk follows the menus the program holds, whatever they are: a
// magazine whose menus differ from the issue's is walked as it is.
#include "export/walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "embedded/files.h"
#include "menu/menu_loop.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "pc/console.h"
#include "shell/program_state.h"
#include "shell/vok.h"
#include "vga/backdrop.h"
#include "vga/font.h"
#include "vga/palette.h"
#include "vga/screen.h"

namespace fs = std::filesystem;

namespace {

// The magazine's own start (its dialogue included) and menu loop with two
// menus changed: menu 6
// shows its two further slots (an empty one and the score ranking), and
// the Author's Notes lose their last item.
void ChangedMagazine() {
  ResetProgramState();
  ExtractFiles();
  pc::ConsoleInit();
  ChooseInputDevice(true);
  PrerenderFont(1);
  PrerenderFont(2);
  InitMenuTree();
  BuildReleaseLists(SortMode);
  Menus[6].ItemCount = 4;
  --Menus[2].ItemCount;
  SetVideoMode(0x13);
  CopyBackground();
  FadeInBackground();
  RunMenuLoop();
  SetVideoMode(0x03);
  RemoveFiles();
}

bool HasPage(const archive::Walk& walk, int code) {
  return std::any_of(walk.pages.begin(), walk.pages.end(),
                     [code](const archive::PageShot& p) { return p.code == code; });
}

TEST(Walk, FollowsTheMenusTheProgramHolds) {
  const fs::path dir = fs::temp_directory_path() / ("vok-walk-changed-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  pc::MachineConfig machine;
  machine.directory = dir;
  archive::Walk walk;
  std::string error;
  ASSERT_TRUE(archive::WalkIssue(machine, &ChangedMagazine, walk, error)) << error;
  EXPECT_TRUE(HasPage(walk, 61));  // reached now through menu 6's fourth row
  EXPECT_TRUE(HasPage(walk, 60));
  EXPECT_TRUE(HasPage(walk, 113));
  EXPECT_FALSE(HasPage(walk, 114));  // no longer shown, so not walked
  // Every menu once per content: the group lists, the type lists, and the
  // top menu in each sort mode.
  int tops = 0;
  for (const archive::MenuShot& menu : walk.menus) {
    if (menu.depth == 0) ++tops;
    if (menu.number == 6) {
      EXPECT_EQ(menu.rows.size(), 4u);
    }
    if (menu.number == 2) {
      EXPECT_EQ(menu.rows.size(), 5u);
    }
  }
  EXPECT_EQ(tops, 2);
  ASSERT_FALSE(walk.menus.empty());
  EXPECT_EQ(walk.menus[0].rows.size(), 5u);
  EXPECT_EQ(walk.menus[0].shot.width, 320);
  fs::remove_all(dir);
}

}  // namespace
