#pragma once
// The menu loop: the current menu drawn over the background picture, the
// pointer and the balls kept moving, and the action of the item the reader
// chooses by key or click. Returns when the reader leaves the top menu.
#include <array>
#include <string>

void RunMenuLoop();

// The group whose statistics the current menu shows below its rows (the
// group menus 9..8 + kGroupCount while the lists are sorted by group), or 0.
int StatisticsGroup();
// Those statistics as the menu draws them, one line each at kStatisticsRows
// (screen rows), with their colour escapes.
inline constexpr int kStatisticsRows[3] = {100, 110, 116};
std::array<std::string, 3> GroupStatisticsLines(int group);
