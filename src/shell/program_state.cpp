/*
 * Puts the program's global variables back to their starting values, so that a run does not depend
 * on what an earlier one in the same process left behind. Plain variables are assigned here, while
 * the ANSI, ball and music code also have reset functions of their own that are called in between.
 * A new global that must not survive a run needs a line here too.
 */
#include "shell/program_state.h"

#include "content/ansi.h"
#include "content/group_totals.h"
#include "content/issue_files.h"
#include "embedded/files.h"
#include "menu/menu_tree.h"
#include "music/player.h"
#include "vga/balls.h"
#include "vga/font.h"
#include "vga/pointer.h"
#include "vga/shaded_line.h"

void ResetProgramState() {
  // The data files: none written yet.
  for (bool& written : DataFileWritten) written = false;

  // The content.
  CurrentReview = ReviewRecord{};
  for (auto& line : PageBuffer) line.Clear();
  PageLineCount = 0;
  LinesPerPage = 26;
  for (GroupTotal& total : GroupTotals) total = GroupTotal{};
  InitAnsiState();

  // The menu tree.
  for (Menu& menu : Menus) menu = Menu{};
  for (uint8_t& parent : ParentMenus) parent = 0;
  CurrentMenu = 1;
  MenuDepth = 0;
  SortMode = 1;

  // The screen: the pointer, the balls, the font.
  for (ClickRegion& region : ClickRegions) region = ClickRegion{};
  RegionCount = 0;
  UseMouse = false;
  // The middle of the 320x200 screen, for both pairs of coordinates.
  PointerX = CursorX = 160;
  PointerY = CursorY = 100;
  for (uint8_t& b : SaveUnder) b = 0;
  ButtonHeld = false;
  ButtonPressedNs = 0;
  for (int n = 0; n < 3; ++n) {
    BallTargetX[n] = BallTargetY[n] = -1;
    BallEntering[n] = true;
    for (uint8_t& b : BallSaveUnder[n]) b = 0;
  }
  ForgetBalls();
  BallClock = 100;
  BallPattern = 1;
  BallsLeaving = false;
  BallsEnabled = true;
  for (auto& style : PrerenderedGlyphs)
    for (uint8_t& b : style) b = 0;
  CurrentTextColour = 1;
  for (uint8_t& b : LineBuffer) b = 0;

  ResetMusicState();
}
