#pragma once
// Drawing helpers shared by the art generators: an indexed canvas, palette
// ramps with ordered dithering, shape masks with their distance fields, and
// lettering from the menu font.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art_io.h"
#include "text_art.h"

struct Rgb6 {
  float r = 0, g = 0, b = 0;  // 0..63
};

// A run of palette entries interpolated through key colours.
struct Ramp {
  int first = 0;  // palette index of t = 0
  int count = 1;
};

// Fills palette entries ramp.first .. first + count - 1 with a piecewise
// linear blend through keys (evenly spaced from t = 0 to t = 1).
void SetRamp(IndexedImage& img, const Ramp& ramp, const std::vector<Rgb6>& keys);
void SetEntry(IndexedImage& img, int index, Rgb6 c);

// The 4x4 ordered-dither threshold at (x, y), in [0, 1).
float Bayer(int x, int y);
// The ramp entry for t in [0, 1] at pixel (x, y), dithered between the two
// nearest steps.
uint8_t RampPick(const Ramp& ramp, float t, int x, int y);

// A coverage mask: 1 inside, 0 outside.
struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> inside;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && inside[size_t(y * width + x)];
  }
};

// Euclidean distance from each inside pixel to the nearest outside pixel
// (capped at limit), 0 outside; and the same for outside pixels to the
// nearest inside one.
std::vector<float> DistanceInside(const Mask& m, int limit);
std::vector<float> DistanceOutside(const Mask& m, int limit);

// The mask placed at (x, y) on an empty canvas of the given size.
Mask Placed(const Mask& m, int width, int height, int x, int y);

// Lettering from the menu font, each glyph pixel scaled up to a
// scale x scale block; with smooth set, the factors 2 and 3 of the scale
// round the diagonals (Scale2x, Scale3x). Advance is (size + 1) * scale per
// character.
Mask TextMask(const GlyphRows& glyphs, int size, const std::string& text, int scale,
              bool smooth = true);
int TextWidth(int size, const std::string& text, int scale);

// Deterministic pseudo-random numbers for the generators.
struct Random {
  uint32_t state = 1;
  uint32_t Next() {  // xorshift32; state must not be 0
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float Unit() { return float(Next() & 0xFFFF) / 65536.0f; }
};
