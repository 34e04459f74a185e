#pragma once
// The magazine's title in the letters of the intro logo and the background's
// emblem: A..Z and 0..9 drawn from strokes of one width (straight ones as
// bars and slanted segments, round ones as superellipse rings), sheared to
// lean right, and laid out on one to three lines, broken at the spaces, at
// the largest height that fits the box.
#include <string>
#include <vector>

#include "paint.h"

// A title holds at most this many characters, A..Z, 0..9 and spaces
// (lower case is drawn as upper case).
inline constexpr int kMaxTitleLength = 16;
inline constexpr int kMaxTitleLines = 3;

// The letters' proportions, given as the box that three letters on one line
// fill (the "VOK"), with their stroke and gap in pixels, and the
// shear (x shift per pixel of height, to the right at the top).
struct TitleStyle {
  int width = 0, height = 0;
  int stroke = 0, gap = 0;
  float shear = 0;
  int lead = 0;  // empty rows between two lines
  // How narrow a letter may grow, as a fraction of its height, so that a
  // long line stands higher than at the style's own width.
  float narrowest = 0;
};

struct TitleLine {
  int x = 0, y = 0, width = 0, height = 0;  // in the title's mask
};

struct TitleArt {
  Mask mask;  // as wide as the widest line, as high as the lines
  std::vector<TitleLine> lines;
  // The line that row y lies in (for a row between two lines, the next).
  const TitleLine& LineAt(int y) const;
};

// Empty when the title can be drawn; else what is wrong with it.
std::string TitleProblem(const std::string& title);

// The title laid out in at most box_width x box_height, as high as it fits
// with letters of the style's width or narrower; lines are centred.
TitleArt LayOutTitle(const std::string& title, const TitleStyle& style, int box_width,
                     int box_height);
