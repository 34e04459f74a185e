// The rules of the menus' tree, over the items the manifest gave.
#include <string>

#include "manifest.h"
#include "menu/menu_actions.h"

namespace manifest {

namespace {

std::string Slot(const ItemEntry& item) {
  return std::to_string(item.menu) + "." + std::to_string(item.slot);
}

bool Shown(const Manifest& m, const ItemEntry& item) {
  return item.slot <= m.item_counts[item.menu];
}

}  // namespace

void CheckMenuTree(const std::string& file, Manifest& m, std::vector<Diagnostic>& problems) {
  // The menus a reader gets to from menu 1, through the items shown.
  bool reached[kLastStaticMenu + 1] = {false, true};
  for (bool grew = true; grew;) {
    grew = false;
    for (const ItemEntry& item : m.items) {
      if (reached[item.menu] && Shown(m, item) && item.action == kActionSubmenu &&
          item.argument >= 2 && item.argument <= kLastStaticMenu && !reached[item.argument]) {
        reached[item.argument] = grew = true;
      }
    }
  }
  bool told[kLastStaticMenu + 1] = {};
  for (const ItemEntry& item : m.items) {
    // An item beyond its menu's count is kept but never shown (issue #6
    // has one), so it is no fault; it opens nothing a reader sees.
    if (!Shown(m, item)) continue;
    if (!reached[item.menu] && !told[item.menu]) {
      told[item.menu] = true;
      problems.push_back({file, item.line, 0,
                          "menu " + std::to_string(item.menu) +
                              " is opened by no item a reader can get to from menu 1, so its "
                              "items are never seen (give an item the action \"menu " +
                              std::to_string(item.menu) + "\")"});
    }
    if (item.action == kActionSubmenu && item.argument >= 2 && m.item_counts[item.argument] == 0) {
      problems.push_back({file, item.line, 0,
                          "item " + Slot(item) + " leads to menu " + std::to_string(item.argument) +
                              ", which has no items"});
    }
    for (const ItemEntry& other : m.items) {
      if (&other == &item) break;
      if (other.menu == item.menu && Shown(m, other) && other.key == item.key && item.key) {
        problems.push_back({file, item.line, 0,
                            "item " + Slot(item) + " has the key '" + char(item.key) +
                                "' of item " + Slot(other) +
                                " (an item's key is its text's first character): only the "
                                "first is reached by that key"});
      }
    }
  }
  for (Manifest::PageUse& page : m.pages) {
    for (const ItemEntry& item : m.items) {
      if (item.menu == page.menu && item.slot == page.slot) {
        page.reached = reached[item.menu] && Shown(m, item);
      }
    }
  }
}

}  // namespace manifest
