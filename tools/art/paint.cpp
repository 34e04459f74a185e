/*
 * Gives the generators their drawing primitives, on plain row-by-row arrays. Colour goes through
 * SetEntry, which SetRamp calls for each step of a blend; RampPick later turns a tone and a pixel
 * position into one of those entries, with Bayer deciding between neighbours. Shape goes through
 * masks: TextMask builds one from glyph bits, Placed moves one onto a canvas, and the distance
 * functions measure how deep a pixel lies, from which a caller can shade edges and glows. Nothing
 * here keeps state between calls.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

// Rounds each component to the nearest whole number and clamps it to 0..63. The index is not
// checked, so the caller must keep it within the palette.
void SetEntry(IndexedImage& img, int index, Rgb6 c) {
  const float v[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k)
    img.palette[size_t(index) * 3 + size_t(k)] = uint8_t(std::clamp(std::lround(v[k]), 0L, 63L));
}

// Needs at least two keys, as each step blends a neighbouring pair. With 3 keys and 5 entries,
// entry 1 has t = 0.25 and pos = 0.5, halfway between keys 0 and 1.
void SetRamp(IndexedImage& img, const Ramp& ramp, const std::vector<Rgb6>& keys) {
  for (int i = 0; i < ramp.count; ++i) {
    const float t = ramp.count == 1 ? 0.0f : float(i) / float(ramp.count - 1);
    const float pos = t * float(keys.size() - 1);
    // The last entry has pos = keys.size() - 1; holding k one lower makes f = 1, which gives the
    // last key without reading past it.
    const size_t k = std::min(size_t(pos), keys.size() - 2);
    const float f = pos - float(k);
    const Rgb6 a = keys[k], b = keys[k + 1];
    SetEntry(img, ramp.first + i,
             {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f});
  }
}

// The half added to the matrix value puts the thresholds at 1/32 to 31/32, so a fraction of 0
// never passes one.
float Bayer(int x, int y) {
  static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (float(kMatrix[y & 3][x & 3]) + 0.5f) / 16.0f;
}

uint8_t RampPick(const Ramp& ramp, float t, int x, int y) {
  const float pos = std::clamp(t, 0.0f, 1.0f) * float(ramp.count - 1);
  int step = int(pos);
  if (pos - float(step) > Bayer(x, y)) ++step;
  return uint8_t(ramp.first + std::min(step, ramp.count - 1));
}

namespace {

// Searches the square of limit pixels around each pixel of the chosen side, so the cost grows with
// limit squared. Starting best at limit caps the result, corners of the square included; a direct
// neighbour gives 1, the smallest distance on that side.
std::vector<float> Distance(const Mask& m, int limit, bool from_inside) {
  std::vector<float> d(m.inside.size(), 0.0f);
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (m.At(x, y) != from_inside) continue;
      float best = float(limit);
      for (int dy = -limit; dy <= limit; ++dy)
        for (int dx = -limit; dx <= limit; ++dx) {
          const int sx = x + dx, sy = y + dy;
          const bool outside_canvas = sx < 0 || sy < 0 || sx >= m.width || sy >= m.height;
          // Beyond the canvas counts as outside the shape: an inside pixel at the border has
          // distance 1, while an outside pixel finds nothing there.
          const bool other = outside_canvas ? from_inside : m.At(sx, sy) != from_inside;
          if (other) best = std::min(best, std::sqrt(float(dx * dx + dy * dy)));
        }
      d[size_t(y * m.width + x)] = best;
    }
  }
  return d;
}

using Grid = std::vector<std::vector<uint8_t>>;

// Doubles the grid. A corner of the 2x2 block takes the neighbours' value when the two touching it
// agree and each differs from the one opposite it. An empty pixel with lit pixels only above and
// to the left thus gets a lit top left corner, which fills the stair of a diagonal.
Grid Scale2x(const Grid& g) {
  const int h = int(g.size()), w = int(g[0].size());
  auto at = [&](int x, int y) {
    return g[size_t(std::clamp(y, 0, h - 1))][size_t(std::clamp(x, 0, w - 1))];
  };
  Grid out(size_t(h * 2), std::vector<uint8_t>(size_t(w * 2), 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y),
                    d = at(x, y + 1);
      out[size_t(2 * y)][size_t(2 * x)] = (c == a && c != d && a != b) ? a : p;
      out[size_t(2 * y)][size_t(2 * x + 1)] = (a == b && a != c && b != d) ? b : p;
      out[size_t(2 * y + 1)][size_t(2 * x)] = (d == c && d != b && c != a) ? c : p;
      out[size_t(2 * y + 1)][size_t(2 * x + 1)] = (b == d && b != a && d != c) ? d : p;
    }
  return out;
}

// The same idea at three times the size. The centre keeps its value, and the block stays plain
// when the neighbours above and below, or left and right, are equal.
Grid Scale3x(const Grid& g) {
  const int h = int(g.size()), w = int(g[0].size());
  auto at = [&](int x, int y) {
    return g[size_t(std::clamp(y, 0, h - 1))][size_t(std::clamp(x, 0, w - 1))];
  };
  Grid out(size_t(h * 3), std::vector<uint8_t>(size_t(w * 3), 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t A = at(x - 1, y - 1), B = at(x, y - 1), C = at(x + 1, y - 1);
      const uint8_t D = at(x - 1, y), E = at(x, y), F = at(x + 1, y);
      const uint8_t G = at(x - 1, y + 1), H = at(x, y + 1), I = at(x + 1, y + 1);
      uint8_t e[9] = {E, E, E, E, E, E, E, E, E};
      if (B != H && D != F) {
        e[0] = D == B ? D : E;
        e[1] = (D == B && E != C) || (B == F && E != A) ? B : E;
        e[2] = B == F ? F : E;
        e[3] = (D == B && E != G) || (D == H && E != A) ? D : E;
        e[5] = (B == F && E != I) || (H == F && E != C) ? F : E;
        e[6] = D == H ? D : E;
        e[7] = (D == H && E != I) || (H == F && E != G) ? H : E;
        e[8] = H == F ? F : E;
      }
      for (int k = 0; k < 9; ++k) out[size_t(3 * y + k / 3)][size_t(3 * x + k % 3)] = e[k];
    }
  return out;
}

}  // namespace

std::vector<float> DistanceInside(const Mask& m, int limit) {
  return Distance(m, limit, true);
}
std::vector<float> DistanceOutside(const Mask& m, int limit) {
  return Distance(m, limit, false);
}

// Pixels that land off the canvas are dropped, so x and y may be negative.
Mask Placed(const Mask& m, int width, int height, int x, int y) {
  Mask out;
  out.width = width;
  out.height = height;
  out.inside.assign(size_t(width * height), 0);
  for (int my = 0; my < m.height; ++my)
    for (int mx = 0; mx < m.width; ++mx)
      if (m.At(mx, my) && x + mx >= 0 && y + my >= 0 && x + mx < width && y + my < height)
        out.inside[size_t((y + my) * width + x + mx)] = 1;
  return out;
}

// The last character has no gap after it: three characters of size 5 at scale 2 take 3 * 6 * 2 - 2
// = 34.
int TextWidth(int size, const std::string& text, int scale) {
  return int(text.size()) * (size + 1) * scale - scale;
}

Mask TextMask(const GlyphRows& glyphs, int size, const std::string& text, int scale, bool smooth) {
  const int cell = size + 1;
  // The 2 extra columns are a blank margin left and right, hence the 1 + in the column index
  // below.
  Grid g(size_t(size), std::vector<uint8_t>(size_t(cell) * text.size() + 2, 0));
  for (size_t i = 0; i < text.size(); ++i) {
    const int code = std::toupper(static_cast<unsigned char>(text[i]));
    // A character outside the font keeps its cell blank, so the later ones do not shift.
    if (code < 32 || code > 96) continue;
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c)
        if (glyphs.rows[code - 31][r] & (0x80 >> c))
          g[size_t(r)][1 + i * size_t(cell) + size_t(c)] = 1;
  }
  // A blank row above and below so the smoothing sees the glyph edges.
  g.insert(g.begin(), std::vector<uint8_t>(g[0].size(), 0));
  g.push_back(std::vector<uint8_t>(g[0].size(), 0));
  int left = scale;
  // Takes the factors 2 and 3 out of the scale: 6 runs Scale2x, then Scale3x, and leaves 1; 10
  // runs Scale2x and leaves 5 for plain blocks; 5 is not smoothed.
  while (smooth && (left % 2 == 0 || left % 3 == 0)) {
    if (left % 2 == 0) {
      g = Scale2x(g);
      left /= 2;
    } else {
      g = Scale3x(g);
      left /= 3;
    }
  }
  const int factor = scale / left;  // what the smoothing already did
  Mask m;
  m.width = TextWidth(size, text, scale);
  m.height = size * scale;
  m.inside.assign(size_t(m.width * m.height), 0);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      // The blank margin has grown to factor cells, so adding factor skips it. At scale 10, left
      // is 5 and factor 2: pixel 0 reads cell 2.
      const size_t gy = size_t(y / left + factor), gx = size_t(x / left + factor);
      m.inside[size_t(y * m.width + x)] = g[gy][gx];
    }
  return m;
}
