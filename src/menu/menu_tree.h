#pragma once
// The menu tree: 23 numbered menus of 16 item slots, the navigation state
// and the static menus 1..8 set up once at start-up. Menus 9..23 hold the
// release lists (content/release_lists.h fills them). Only items
// 1..ItemCount of a menu are drawn, matched against key codes and given
// click regions; slots beyond the count are ignored whatever they hold.
#include <cstdint>
#include <string_view>

#include "content/pstring.h"
#include "menu/menu_actions.h"
#include "vga/pointer.h"

// The key of a row that only carries text.
inline constexpr KeyCode kTextRowKey = 255;

struct MenuItem {
  PString<50> text;
  KeyCode key = 0;
  uint8_t action = 0;
  uint8_t argument = 0;  // a menu number, a page code or a sort mode
};

inline constexpr int kMenuItems = 16;
inline constexpr int kMenuCount = 23;
inline constexpr int kMaxMenuDepth = 5;

struct Menu {
  MenuItem items[kMenuItems + 1];  // 1..16 used
  uint8_t ItemCount = 0;
};

extern Menu Menus[kMenuCount + 1];              // 1..23 used
extern uint8_t CurrentMenu;                     // 1..23
extern uint8_t MenuDepth;                       // 0: the top menu ("Quit"), else "Back"
extern uint8_t ParentMenus[kMaxMenuDepth + 1];  // 1..5 used
extern uint8_t SortMode;                        // 1 by group, 2 by type of game
extern const uint8_t ReviewsMenuBySort[3];      // [1] = 7, [2] = 8

// Sets every field of an item; a text longer than 50 keeps its first 50.
void FillItem(MenuItem& item, std::string_view text, KeyCode key, uint8_t action, uint8_t argument);

// The label character of row r of a list: 1..9, then A, B, ...
char RowLabel(int r);

// Clears all 23 menus and the parent stack, then fills menus 1..8.
void InitMenuTree();
