#pragma once
// Lines of text with one colour per glyph row, for the menu items and the
// captions of the score bars. A line is composed in LineBuffer first and
// then written to the screen, transparent, with the same one-pixel offset
// as DrawText.
//
// Row colours: kMetallic is brightest in the middle row (indices 27, 24,
// 21, 24, 27, 30 for rows 1..6), kRamp runs down the red ramp from the top
// (21..26). A line that begins with 0xFB d is drawn in style d (1 or 2);
// no other escape is read, and every other character without a glyph
// leaves an empty cell. Glyph pixels beyond a LineBuffer row's 320 columns
// are dropped. A style other than 1 or 2 draws nothing.
#include <cstdint>
#include <string_view>

enum class ShadeMode : uint8_t { kMetallic = 0, kRamp = 1 };

// 8 rows of 320 bytes.
extern uint8_t LineBuffer[8 * 320];

void DrawShadedLine(int16_t x, int16_t y, int style, std::string_view s, ShadeMode shade);
