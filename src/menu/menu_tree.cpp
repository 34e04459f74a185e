#include "menu/menu_tree.h"

#include <string>
#include <string_view>

#include "content/issue_files.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
Menu Menus[kMenuCount + 1];
uint8_t CurrentMenu = 0;
uint8_t MenuDepth = 0;
uint8_t ParentMenus[kMaxMenuDepth + 1] = {};
uint8_t SortMode = 0;
const uint8_t ReviewsMenuBySort[3] = {0, 7, 8};

void FillItem(MenuItem& item, std::string_view text, KeyCode key, uint8_t action,
              uint8_t argument) {
  item.text.Assign(text);
  item.key = key;
  item.action = action;
  item.argument = argument;
}

char RowLabel(int r) {
  return r <= 9 ? char('0' + r) : char('A' + (r - 10));
}

namespace {

void SetItem(uint8_t menu, int slot, std::string_view text, KeyCode key, uint8_t action,
             uint8_t argument) {
  FillItem(Menus[menu].items[slot], text, key, action, argument);
}

}  // namespace

void InitMenuTree() {
  for (Menu& menu : Menus) menu = Menu{};
  for (uint8_t& parent : ParentMenus) parent = 0;

  SetItem(1, 1, "1) Reviews", '1', kActionSubmenu, ReviewsMenuBySort[SortMode]);
  SetItem(1, 2, "2) BBS Adverts", '2', kActionSubmenu, 3);
  SetItem(1, 3, "3) Author's Notes", '3', kActionSubmenu, 2);
  SetItem(1, 4, "4) Group Scoring", '4', kActionSubmenu, 6);
  SetItem(1, 5, "5) Options", '5', kActionSubmenu, 4);
  Menus[1].ItemCount = 5;

  SetItem(2, 1, "1) Notes from the Editor", '1', kActionPage, 100);
  SetItem(2, 2, "2) Warez in this Issue", '2', kActionPage, 101);
  SetItem(2, 3, "3) Warez not Reviewed", '3', kActionPage, 102);
  SetItem(2, 4, "4) Special Releases", '4', kActionPage, 112);
  SetItem(2, 5, "5) Vok Review Policy", '5', kActionPage, 113);
  SetItem(2, 6, "6) A Word on Fakes", '6', kActionPage, 114);
  Menus[2].ItemCount = 6;

  SetItem(3, 1, "1) The Ninth Circle BBS [VGA]", '1', kActionPictureAdvert, 1);
  SetItem(3, 2, "2) Static Line BBS [ANSI]", '2', kActionTextScreen, 110);
  Menus[3].ItemCount = 2;

  SetItem(4, 1, "1) Toggle Sound", '1', kActionToggleSound, 1);
  SetItem(4, 2, "2) Toggle VOK Balls", '2', kActionToggleBalls, 1);
  SetItem(4, 3, "3) Sort by Group", '3', kActionSort, 1);
  SetItem(4, 4, "4) Sort by Type of Game", '4', kActionSort, 2);
  Menus[4].ItemCount = 4;

  // Menu 5 stays empty and no item leads to it.

  SetItem(6, 1, "1) Group Scoring System Revision II", '1', kActionPage, 103);
  SetItem(6, 2, "2) Group Rankings by Size", '2', kActionSizeTable, 0);
  // Kept on purpose: slot 4 holds the score ranking, but with the count at 2
  // it is never shown or matched, so this issue does not offer it.
  SetItem(6, 4, "4) Group Rankings by Score", '4', kActionScoreTable, 0);
  Menus[6].ItemCount = 2;

  for (int r = 1; r <= kGroupCount; ++r) {
    const char label = RowLabel(r);
    SetItem(7, r, std::string{label} + ") " + GroupTable[r].long_name.Str(), KeyCode(label),
            kActionSubmenu, uint8_t(8 + r));
  }
  SetItem(7, 15, "F) Other", 'F', kActionSubmenu, 23);
  Menus[7].ItemCount = 15;

  for (int r = 1; r <= kGameTypeCount; ++r) {
    const char label = RowLabel(r);
    SetItem(8, r, std::string{label} + ") " + GameTypeNames[r].Str(), KeyCode(label),
            kActionSubmenu, uint8_t(8 + r));
  }
  SetItem(8, 10, "A) Other", 'A', kActionSubmenu, 18);
  Menus[8].ItemCount = 10;
}
