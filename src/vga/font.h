#pragma once
// The program's bitmap font and its graphic text.
//
// Two styles of upper-case glyphs for the characters 32..96 (a..z are
// upper-cased first; glyph g is the character g + 31): style 1 is 5x5 and
// coloured by glyph row from one of six colour ramps, style 2 is 6x6 and
// shaded like a button's bevel. A character advances by the cell width
// plus one. A character without a glyph leaves an empty cell.
//
// Escapes inside a text take no place: 0xFA d sets CurrentTextColour to the
// number d, 0xFB d the style. An escape byte at the very end of a text is
// ignored. A style digit other than 1 or 2 leaves the style as it was.
//
// Text is transparent and drawn without clipping, one pixel right of and
// below the given position: the glyph's row 1, column 1 lands on
// (x + 1, y + 1).
#include <cstdint>
#include <string_view>

#include "vga/text_escapes.h"

struct GlyphCell {
  uint8_t w = 0, h = 0;
};
// Cell sizes of styles 1 and 2, at [style - 1].
inline constexpr GlyphCell FontMetrics[2] = {{5, 5}, {6, 6}};

// Per style, glyphs 1..65 as 8x8 cells of ready colour values, byte
// (g, r, c) at (g - 1) * 64 + (r - 1) * 8 + (c - 1): 0 unlit; lit, the row
// number r in style 1 and the bevel shade of the row in style 2 (34, 33,
// 32, 33, 34, 34).
extern uint8_t PrerenderedGlyphs[2][65 * 64];
// The bevel shades of style 2's six glyph rows.
inline constexpr uint8_t kStyle2Shades[6] = {34, 33, 32, 33, 34, 34};
// The palette index of a style-1 pixel of glyph row 1..5 in text colour
// number `colour`: the colour's ramp of five, modulo 256.
inline uint8_t GlyphColourIndex(int row, int colour) {
  return uint8_t(row + 5 * (colour - 1));
}

// The text colour number of style-1 glyphs; starts at 1 and is changed only
// by colour escapes drawn by DrawText, keeping its value between calls.
extern uint8_t CurrentTextColour;

// Builds the style's cells from GlyphTable; styles other than 1 and 2 are
// ignored.
void PrerenderFont(int style);

// The glyph number 1..65 of a character, 0 when it has none.
int GlyphNumber(uint8_t ch);

// Draws up to 255 characters of s at (x, y), starting in style 1. The n-th
// cell (from 0) stands at x + n * (w + 1) for the w of the style in force
// for that character. A style-1 pixel of glyph row r is palette index
// r + 5 * (CurrentTextColour - 1) modulo 256; style 2 keeps its shades.
void DrawText(int16_t x, int16_t y, std::string_view s);

// The decimal integer that s spells after leading blanks, with an optional
// sign; 0 when the rest is empty, is not a number or does not fit 32 bits.
int32_t TextToNumber(std::string_view s);
