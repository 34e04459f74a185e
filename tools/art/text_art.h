#pragma once
// The text art of the menu font and the ball sprites.
//
// Font files: for each of the 65 characters from space to the grave accent,
// in order, a line "[c]" naming the character and then `size` rows of
// `size` characters, # lit and . unlit. Lines starting with # before the
// first glyph, and blank lines, are comments.
//
// Ball file: "palette <index> <r> <g> <b>" lines for the ball colours
// 101..116, then for each ball n = 1..3 a line "[ball n]" and 13 rows of 14
// characters: . transparent, 1..5 the ramp of the ball from its darkest
// step (1) to its brightest (5), W the white of the letter.
#include <cstdint>
#include <string>

struct GlyphRows {
  uint8_t rows[66][8] = {};  // glyph 0 unused; bit 7 the leftmost column
};

struct BallArt {
  uint8_t sprites[3][182] = {};
  uint8_t palette[48] = {};  // entries 101..116
};

// The first palette index of ball n's ramp (n = 1..3).
int BallRampStart(int n);
constexpr int kBallLetterColour = 106;

bool ReadGlyphs(const std::string& path, int size, GlyphRows& glyphs, std::string& error);
bool ReadBalls(const std::string& path, BallArt& balls, std::string& error);
bool WriteBalls(const std::string& path, const BallArt& balls, std::string& error);
