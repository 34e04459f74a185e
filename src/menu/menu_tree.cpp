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

// A menu of `count` named rows and "Other" after them, row r leading to
// release list 8 + r; `name(n)` is name n of its table, 0 the other one.
template <typename Name>
void SetListMenu(uint8_t menu, int count, Name name) {
  for (int r = 1; r <= count + 1; ++r) {
    const char label = RowLabel(r);
    SetItem(menu, r, std::string{label} + ") " + name(r <= count ? r : 0), KeyCode(label),
            kActionSubmenu, uint8_t(8 + r));
  }
  Menus[menu].ItemCount = uint8_t(count + 1);
}

}  // namespace

void InitMenuTree() {
  for (Menu& menu : Menus) menu = Menu{};
  for (uint8_t& parent : ParentMenus) parent = 0;

  // Menus 1..6 as the manifest gives them. Menu 1's first item
  // leads to the reviews in the current order (menus 7 and 8).
  for (const MenuItemText& item : kMenuItemTexts) {
    SetItem(item.menu, item.slot, item.text, item.key, item.action, item.argument);
  }
  for (int m = 1; m <= 6; ++m) Menus[m].ItemCount = kMenuItemCounts[m];
  Menus[1].items[1].argument = ReviewsMenuBySort[SortMode];

  // Menus 7 and 8 list the groups and the types of game, then "Other"
  // (name 0); each row leads to its release list (menus 9..).
  SetListMenu(7, kGroupCount, [](int n) { return GroupTable[n].long_name.Str(); });
  SetListMenu(8, kGameTypeCount, [](int n) { return GameTypeNames[n].Str(); });
}
