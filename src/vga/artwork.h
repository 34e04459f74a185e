#pragma once
// The pictures and bitmaps, compiled from assets/art by the asset
// compiler into constant arrays (library vok_art).
//
// Pictures are row by row from the top, one palette index per byte.
// Palettes are red, green, blue per entry, each 0..63, in index order.
// - BackgroundPicture: 320x200, only indices 0 and 130..255; of
//   BackgroundPalette only entries 130..255 are ever loaded.
// - IntroLogo: 64 rows of 210, indices 0, 112..125 (greys) and 144..159
//   (blues) of IntroPalette, whose entries 0..99 are black.
// - AdvertPalette: the palette of the full-screen advert picture (the
//   picture itself travels compressed with the embedded files).
// - BallPalette: entries 101..116 (blue ramp, white, red ramp, green ramp).
// - GlyphTable[style - 1][glyph][row - 1]: style 1 is 5x5, style 2 is 6x6;
//   glyph g is the character g + 31 (space .. grave accent), glyph 0 is
//   unused; bit 7 of a row byte is the leftmost column.
// - BallSprites: blue, red and green ball, 14 wide and 13 high, row by
//   row, 0 transparent.
#include <cstdint>

extern const uint8_t BackgroundPicture[64000];
extern const uint8_t BackgroundPalette[768];
extern const uint8_t IntroLogo[13440];  // 64 rows of 210
extern const uint8_t IntroPalette[768];
extern const uint8_t AdvertPalette[768];
extern const uint8_t BallPalette[48];  // indices 101..116
extern const uint8_t GlyphTable[2][66][8];
extern const uint8_t BallSprites[3][182];
