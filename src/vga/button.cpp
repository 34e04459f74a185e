/*
 * Paints a button column by column at a width taken from the caption's length, then has DrawText
 * put the caption on top.
 */
#include "vga/button.h"

#include <string>

#include "vga/font.h"
#include "vga/screen.h"

namespace {

constexpr uint8_t kHighlight = 32;
constexpr uint8_t kFace = 33;
constexpr uint8_t kShadow = 34;

void Column(int x, int top, int bottom, uint8_t colour) {
  for (int y = top; y <= bottom; ++y) Pixel(x, y) = colour;
}

}  // namespace

void DrawButton(int16_t x, int16_t y, std::string_view caption) {
  const GlyphCell cell = FontMetrics[0];
  // "Quit" gives 6 * 4 = 24, so at x = 10 the button covers columns 8 to 36. An escape byte inside
  // the caption would be counted as a character.
  const int advance = (cell.w + 1) * int(caption.size());
  const int bottom = y + cell.h + 2;
  Column(x - 2, y - 1, bottom - 1, kHighlight);
  Pixel(x - 2, bottom) = kShadow;
  for (int column = x - 1; column <= x + advance + 1; ++column) {
    Pixel(column, y - 1) = kHighlight;
    Column(column, y, bottom - 1, kFace);
    Pixel(column, bottom) = kShadow;
  }
  Pixel(x + advance + 2, y - 1) = kHighlight;
  Column(x + advance + 2, y, bottom, kShadow);
  std::string text = {char(kColourEscape), '4'};
  text += caption;
  DrawText(x, y, text);
}
