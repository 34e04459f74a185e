#pragma once
// Where the reader is in the menus, as one line of text, so that a new run
// can start there (vok --place: vok-kit preview reopens the issue at the
// menu the editor was reading after each rebuild):
//   "sort 1, menus 1 7 9, mouse 1"
// the release lists' sort mode (1 by group, 2 by type), the menus from the
// top menu down to the current one, and the start-up's answer for the
// input device (1 the mouse, 0 none).
#include <string>
#include <string_view>

// The current place: SortMode, ParentMenus[1..MenuDepth], CurrentMenu and
// UseMouse.
std::string MenuPlaceText();

// The input device a place names: 1 the mouse, 0 none, -1 when it names
// none (the start-up then asks, as the magazine does).
int PlacedMouse(std::string_view text);

// Sets the sort mode (building the release lists again for another one)
// and goes down the menus of text, once the menus are filled: each step
// must be an item of the menu above it that leads there (the issue may
// have changed since the place was written); the walk stops at the first
// that is not. A text that is no place leaves everything as it is.
void GoToMenuPlace(std::string_view text);
