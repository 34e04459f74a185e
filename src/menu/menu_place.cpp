/*
 * Turns the reader's position in the menus into one line of text and back. MenuPlaceText writes
 * the sort mode, the menu stack and the mouse flag; GoToMenuPlace and PlacedMouse each read their
 * own part of that line, so its words and separators must stay the same in all three.
 */
#include "menu/menu_place.h"

#include <charconv>

#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "vga/pointer.h"

std::string MenuPlaceText() {
  std::string text = "sort " + std::to_string(SortMode) + ", menus";
  for (int depth = 1; depth <= MenuDepth; ++depth) text += " " + std::to_string(ParentMenus[depth]);
  return text + " " + std::to_string(CurrentMenu) + ", mouse " + (UseMouse ? "1" : "0");
}

namespace {

// The next number of text after its spaces, or -1.
int NextNumber(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int n = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{}) return -1;
  text.remove_prefix(size_t(end - text.data()));
  return n;
}

// An item shown in menu `from` opens menu `to`.
bool Leads(int from, int to) {
  for (int i = 1; i <= Menus[from].ItemCount; ++i) {
    const MenuItem& item = Menus[from].items[i];
    if (item.action == kActionSubmenu && item.argument == to) return true;
  }
  return false;
}

}  // namespace

int PlacedMouse(std::string_view text) {
  const size_t at = text.find(", mouse ");
  if (at == std::string_view::npos || !text.starts_with("sort ")) return -1;
  text.remove_prefix(at + 8);
  const int answer = NextNumber(text);
  return answer == 0 || answer == 1 ? answer : -1;
}

void GoToMenuPlace(std::string_view text) {
  if (!text.starts_with("sort ")) return;
  text.remove_prefix(5);
  const int sort = NextNumber(text);
  if ((sort != 1 && sort != 2) || !text.starts_with(", menus")) return;
  text.remove_prefix(7);
  if (NextNumber(text) != 1) return;
  if (sort != SortMode) {
    SortMode = uint8_t(sort);
    BuildReleaseLists(SortMode);
  }
  CurrentMenu = 1;
  MenuDepth = 0;
  // With "sort 1, menus 1 7 9, mouse 1" the walk takes 7 and 9, then the comma makes NextNumber
  // return -1, leaving ParentMenus[1] as 1, ParentMenus[2] as 7 and CurrentMenu as 9.
  for (int next = NextNumber(text); next > 0 && MenuDepth < kMaxMenuDepth;
       next = NextNumber(text)) {
    // Steps already taken stay in place. The range test also keeps the next Leads call inside
    // Menus.
    if (next > kMenuCount || !Leads(CurrentMenu, next)) return;
    ++MenuDepth;
    ParentMenus[MenuDepth] = CurrentMenu;
    CurrentMenu = uint8_t(next);
  }
}
