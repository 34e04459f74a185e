#pragma once
// Where the menu screen's text stands on the background picture: every
// pixel the menu loop draws for the rows of any menu, the statistics lines
// of a group list and "Sorting..." lies inside MenuTextArea (the Quit/Back
// button below it excepted). The picture keeps the area and
// MenuTextMargin pixels around it dark and quiet, so that no text ever
// stands on the logo or on a bright patch: artc refuses a background that
// breaks this, and a test of the menu loop refuses texts that leave it.

struct ScreenArea {
  int left, top, right, bottom;  // inclusive pixel bounds
};

inline constexpr ScreenArea MenuTextArea{11, 21, 251, 123};
inline constexpr int MenuTextMargin = 4;

// Dark: no component of a pixel's colour in the area above this (of 63).
inline constexpr int MenuAreaMaxLevel = 16;
// Quiet: no pixel's brightest component more than this above the mean of
// its four neighbours (a dim star at most).
inline constexpr int MenuAreaMaxSpeck = 8;
