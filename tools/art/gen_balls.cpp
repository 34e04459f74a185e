// The three menu balls: rings of their ramp from the darkest step at the rim
// to the brightest in the centre, with a letter of VOK in white.
#include <algorithm>
#include <cmath>

#include "art_rules.h"
#include "generators.h"

namespace {

// 6 x 7 letters, placed at columns 5..10 and rows 4..10.
const char* const kLetters[3][7] = {
    {"#....#", "#....#", "#....#", ".#..#.", ".#..#.", "..##..", "..##.."},
    {".####.", "#....#", "#....#", "#....#", "#....#", "#....#", ".####."},
    {"#...#.", "#..#..", "#.#...", "##....", "#.#...", "#..#..", "#...#."},
};

}  // namespace

BallArt MakeBalls() {
  BallArt art;
  for (int i = 0; i < 48; ++i) art.palette[i] = kBallPalette[i];
  for (int n = 1; n <= 3; ++n) {
    for (int r = 1; r <= 13; ++r) {
      for (int c = kBallOutline[r - 1][0]; c <= kBallOutline[r - 1][1]; ++c) {
        // Rings by distance from the centre, (7.5, 7); the rim is 7 away.
        const float d = std::hypot(float(c) - 7.5f, float(r) - 7.0f) / 7.0f;
        const int step = std::clamp(5 - int(d * 5.0f), 1, 5);
        art.sprites[n - 1][(r - 1) * 14 + (c - 1)] = uint8_t(BallRampStart(n) + step - 1);
      }
    }
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 6; ++c)
        if (kLetters[n - 1][r][c] == '#')
          art.sprites[n - 1][(r + 3) * 14 + (c + 4)] = kBallLetterColour;
  }
  return art;
}
