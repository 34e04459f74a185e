/*
 * Runs the menus: each pass of the outer loop draws the menu numbered CurrentMenu and fills
 * ClickRegions to match, then the inner loop polls until a key code selects something. A region
 * carries the key code of its row, so clicks and keys go through the same comparison. CurrentMenu,
 * MenuDepth and ParentMenus form a stack that RunAction pushes and Escape pops. A chosen item ends
 * the inner loop whatever its action did, so the screen is drawn again from that shared state.
 * Menus must be filled before the loop starts.
 */
#include "menu/menu_loop.h"

#include <array>
#include <string>

#include "content/group_totals.h"
#include "content/issue_files.h"
#include "content/page_builder.h"
#include "content/page_viewer.h"
#include "content/statistics.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "music/player.h"
#include "pc/keyboard.h"
#include "vga/backdrop.h"
#include "vga/balls.h"
#include "vga/button.h"
#include "vga/font.h"
#include "vga/palette.h"
#include "vga/picture_advert.h"
#include "vga/pointer.h"
#include "vga/screen.h"
#include "vga/shaded_line.h"

namespace {

enum LoopFlag : uint8_t { kQuitRequested = 1, kRedrawRequested = 2, kFirstPass = 4 };

// The layout is in style-1 cells: W and H of the font, a pitch of H + 1.
constexpr int kGlyphW = FontMetrics[0].w, kGlyphH = FontMetrics[0].h;

void DrawGroupStatistics(int g) {
  const std::array<std::string, 3> lines = GroupStatisticsLines(g);
  for (int i = 0; i < 3; ++i) DrawText(10, kStatisticsRows[i], lines[i]);
}

void ShowTextModeScreen(uint8_t page) {
  SetVideoMode(0x03);
  BuildPage(page, 1);
  // The click regions are still the menu's: a click counts only on a menu
  // row or the button.
  while (!pc::KeyPressed() && PollPointer(PollMode::kCheck) == 0) {
  }
  // A key that ended the wait is taken here, or the menu loop would find it still pending and
  // treat it as a choice.
  if (pc::KeyPressed()) WaitKey();
  SetVideoMode(0x13);
  BlackOutBackground();
  RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
  FadeInBackground();
}

void RunAction(const MenuItem& item) {
  switch (item.action) {
    case kActionSubmenu:
      ++MenuDepth;
      // ParentMenus[0] stays unused: going from menu 1 at the top to menu 7 makes MenuDepth 1 and
      // ParentMenus[1] 1.
      ParentMenus[MenuDepth] = CurrentMenu;
      CurrentMenu = item.argument;
      break;
    case kActionPictureAdvert:
      ShowPictureAdvert(item.argument);
      break;
    case kActionPage:
      ShowPage(item.argument);
      break;
    case kActionTextScreen:
      ShowTextModeScreen(item.argument);
      break;
    case kActionToggleSound:
      // SoundOn still holds the old setting here, so turning the sound off sets the volume to 0
      // and turning it on sets 256.
      if (SoundPort != 0) MusicVolume = SoundOn ? 0 : 256;
      SoundOn = !SoundOn;
      break;
    case kActionSort:
      if (item.argument == SortMode) break;
      DrawShadedLine(10, 60, 1, "Sorting...", ShadeMode::kMetallic);
      SortMode = item.argument;
      BuildReleaseLists(SortMode);
      break;
    case kActionToggleBalls:
      if (BallsEnabled) DrawBalls(BallTargetX, BallTargetY, true);
      BallsEnabled = !BallsEnabled;
      break;
    case kActionSizeTable:
      ShowPage(kSizeTablePage);
      break;
    case kActionScoreTable:
      ShowPage(kScoreTablePage);
      break;
    default:
      break;
  }
}

}  // namespace

// Menu 9 gives group 1. In sort mode 2 the same menu numbers hold the lists by type of game, so
// the answer is 0.
int StatisticsGroup() {
  // Menus 9.. are the groups' lists in group order; the one after the last
  // group's is "Other", which has no statistics.
  return SortMode == 1 && CurrentMenu >= 9 && CurrentMenu <= 8 + kGroupCount ? CurrentMenu - 8 : 0;
}

std::array<std::string, 3> GroupStatisticsLines(int g) {
  const std::string green = ColourEscape(1), grey = ColourEscape(4);
  const GroupTotal& t = GroupTotals[g];
  return {grey + "# of Releases: " + green + FormatThousands(t.release_count),
          grey + "Total Meggage for this Issue: " + green + FormatThousands(t.byte_total),
          grey + "Cumulative Meggage          : " + green +
              FormatThousands(WrappingAdd(PreviousMeggage[g], t.byte_total))};
}

void RunMenuLoop() {
  BallClock = 100;
  for (int n = 0; n < 3; ++n) BallEntering[n] = true;
  ForgetBalls();
  uint8_t state = kFirstPass;
  while (!(state & kQuitRequested)) {
    const Menu& menu = Menus[CurrentMenu];
    const int n = menu.ItemCount;
    for (ClickRegion& r : ClickRegions) r = ClickRegion{};
    for (int i = 1; i <= n; ++i) {
      // Rows meet without gap or overlap: row 1 ends at kGlyphH + 20 and row 2 starts at kGlyphH +
      // 21.
      ClickRegions[i] = ClickRegion{0, uint16_t((kGlyphH + 1) * (i - 1) + 20),
                                    uint16_t((kGlyphW + 1) * menu.items[i].text.length + 20),
                                    uint16_t((kGlyphH + 1) * i + 19), menu.items[i].key};
    }
    // The button answers as Escape, from the region after the last row's.
    ClickRegions[n + 1] = ClickRegion{8, 191, 36, 199, kKeyEscape};
    RegionCount = uint8_t(n + 1);
    if (!(state & kFirstPass)) RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
    state = 0;
    for (int i = 1; i <= n; ++i) {
      DrawShadedLine(10, int16_t((kGlyphH + 1) * (i - 1) + 20), 1, menu.items[i].text.View(),
                     ShadeMode::kMetallic);
    }
    DrawButton(10, 190, MenuDepth == 0 ? "Quit" : "Back");
    if (const int group = StatisticsGroup()) DrawGroupStatistics(group);
    PollPointer(PollMode::kShow);

    while (!(state & (kRedrawRequested | kQuitRequested))) {
      KeyCode code = PollPointer(PollMode::kMove);
      if (BallsEnabled) StepBalls();
      if (pc::KeyPressed()) {
        code = ReadKeyCode();  // a key replaces a click
      }
      // The redraw flag ends the search at the first match. RunAction may have changed
      // CurrentMenu, and without the flag the same code would go on to be compared with the new
      // menu's rows.
      for (int i = 1; i <= Menus[CurrentMenu].ItemCount && !(state & kRedrawRequested); ++i) {
        if (Menus[CurrentMenu].items[i].key == code) {
          ForgetBalls();  // the redraw covers them
          RunAction(Menus[CurrentMenu].items[i]);
          state |= kRedrawRequested;
        }
      }
      if (code == kKeyEscape) {
        ForgetBalls();
        if (MenuDepth == 0) {
          state |= kQuitRequested;
        } else {
          // Undoes the submenu step of RunAction; the parent has to be read before the depth
          // drops.
          CurrentMenu = ParentMenus[MenuDepth];
          --MenuDepth;
          state |= kRedrawRequested;
        }
      }
    }
  }
}
