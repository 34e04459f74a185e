// The menu screen's background: a night sky with a starfield over a glowing
// horizon, distant hills, a perspective grid floor, a copper bar along the
// top, and the magazine's title as a chrome emblem standing on the floor at
// the lower right with the issue line under it. The menu text area and its
// margin (vga/menu_text_area.h) stay dark and quiet: the glow rises only
// below it and its stars are dim.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "paint.h"
#include "title_letters.h"
#include "vga/menu_text_area.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kHorizon = 148;  // first floor row

// Palette entries 130..255.
const Ramp kSky{130, 24};
const Ramp kChromeSky{154, 16};
const Ramp kChromeGround{170, 16};
const Ramp kHills{186, 6};
const Ramp kFloor{192, 16};
const Ramp kGrid{208, 16};
const Ramp kCopper{224, 16};
const Ramp kStars{240, 6};
const Ramp kLettering{246, 6};
constexpr uint8_t kOutline = 252, kEdgeDark = 253, kEdgeMid = 254, kShadow = 255;

// The emblem's box, below the menu text area: "VOK" fills it; a longer
// title grows it to the left, up to kEmblemMaxW.
constexpr int kEmblemX = 196, kEmblemY = 131, kEmblemW = 112, kEmblemH = 56;
constexpr int kEmblemMaxW = 300;
static_assert(kEmblemY - 3 > MenuTextArea.bottom + MenuTextMargin);
const TitleStyle kLetters{kEmblemW, kEmblemH, 11, 4, 0.15f, 4, 0.5f};

bool InTextArea(int x, int y) {
  return x >= MenuTextArea.left - MenuTextMargin && x <= MenuTextArea.right + MenuTextMargin &&
         y >= MenuTextArea.top - MenuTextMargin && y <= MenuTextArea.bottom + MenuTextMargin;
}

void SetPalette(IndexedImage& img) {
  SetRamp(img, kSky,
          {{1, 1, 5}, {3, 2, 9}, {6, 3, 14}, {11, 4, 20}, {22, 6, 27}, {40, 12, 30}, {56, 26, 30}});
  SetRamp(img, kChromeSky, {{10, 14, 34}, {24, 32, 52}, {44, 52, 62}, {63, 63, 63}});
  SetRamp(img, kChromeGround, {{6, 3, 8}, {22, 10, 6}, {42, 24, 10}, {58, 42, 20}, {63, 60, 44}});
  SetRamp(img, kHills, {{3, 1, 7}, {7, 2, 13}, {14, 4, 20}, {30, 10, 28}});
  SetRamp(img, kFloor, {{1, 0, 4}, {4, 1, 10}, {10, 2, 17}, {20, 5, 24}});
  SetRamp(img, kGrid, {{14, 4, 22}, {34, 8, 40}, {56, 18, 56}, {63, 44, 63}});
  SetRamp(img, kCopper, {{4, 2, 12}, {16, 6, 34}, {30, 20, 56}, {48, 44, 63}, {63, 63, 63}});
  SetRamp(img, kStars, {{6, 6, 12}, {20, 20, 32}, {63, 63, 63}});
  SetRamp(img, kLettering, {{63, 63, 63}, {40, 56, 63}, {16, 36, 56}});
  SetEntry(img, kOutline, {2, 2, 8});
  SetEntry(img, kEdgeDark, {8, 8, 22});
  SetEntry(img, kEdgeMid, {30, 34, 48});
  SetEntry(img, kShadow, {0, 0, 2});
}

struct Painter {
  IndexedImage& img;
  void Put(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) img.pixels[size_t(y * kWidth + x)] = v;
  }
  uint8_t At(int x, int y) const { return img.pixels[size_t(y * kWidth + x)]; }
};

// Sky brightness stays low over the menu text, then glows in the last
// rows above the horizon.
float SkyT(int y) {
  const float u = float(y) / float(kHorizon);
  return std::pow(u, 9.0f);
}

void PaintSky(Painter& p) {
  for (int y = 0; y < kHorizon; ++y)
    for (int x = 0; x < kWidth; ++x) p.Put(x, y, RampPick(kSky, SkyT(y), x, y));
}

void PaintCopperBar(Painter& p, int top, int rows) {
  for (int r = 0; r < rows; ++r) {
    const float u = (float(r) + 0.5f) / float(rows);
    const float t = std::pow(std::sin(u * 3.14159f), 1.5f);
    for (int x = 0; x < kWidth; ++x) p.Put(x, top + r, RampPick(kCopper, t, x, top + r));
  }
}

// Stars: sparse and dim over the menu text, brighter and denser elsewhere.
void PaintStars(Painter& p) {
  Random random{1994};
  for (int i = 0; i < 420; ++i) {
    const int x = int(random.Next() % kWidth), y = 14 + int(random.Next() % (kHorizon - 30));
    const bool quiet = InTextArea(x, y) || InTextArea(x - 1, y) || InTextArea(x + 1, y) ||
                       InTextArea(x, y - 1) || InTextArea(x, y + 1);
    float bright = random.Unit();
    if (quiet) {
      if (i % 3) continue;
      bright = 0.0f;  // the dimmest star
    }
    bright *= 1.0f - SkyT(y);  // fewer stars in the glow
    p.Put(x, y, RampPick(kStars, bright, x, y));
    if (bright > 0.8f && !quiet) {  // a four-pointed twinkle
      p.Put(x - 1, y, kStars.first + 1);
      p.Put(x + 1, y, kStars.first + 1);
      p.Put(x, y - 1, kStars.first + 1);
      p.Put(x, y + 1, kStars.first + 1);
    }
  }
}

void PaintHills(Painter& p) {
  Random random{6};
  float height = 5, slope = 0;
  for (int x = 0; x < kWidth; ++x) {
    slope = std::clamp(slope + (random.Unit() - 0.5f) * 0.5f, -0.8f, 0.8f);
    height = std::clamp(height + slope, 2.0f, x > 190 ? 15.0f : 10.0f);
    if (height <= 2.0f || height >= 14.0f) slope = -slope * 0.5f;
    const int top = kHorizon - int(height);
    for (int y = top; y < kHorizon; ++y) {
      const float t = y == top ? 1.0f : 0.55f * float(kHorizon - y) / height;
      p.Put(x, y, RampPick(kHills, t, x, y));
    }
  }
}

// The floor: camera above a plane, grid lines every unit in both
// directions; lines fade into the floor's colour toward the horizon.
void PaintFloor(Painter& p) {
  const float camera_height = 1.0f, focal = 150.0f;
  for (int y = kHorizon + 1; y < kHeight; ++y) {
    const float dy = float(y - kHorizon) + 0.5f;
    const float z = focal * camera_height / dy;  // distance of the row
    const float rows_per_unit = focal * camera_height / (z * z);
    const float near = std::clamp(1.0f - z / 60.0f, 0.0f, 1.0f);
    // Cross lines thin out where they would crowd into a haze.
    const float cross_fade = std::clamp((rows_per_unit - 1.2f) / 4.0f, 0.0f, 1.0f);
    const float fz = std::abs(z - std::round(z)) * rows_per_unit;  // rows from the line
    const bool on_cross = fz < 0.5f && cross_fade > 0.0f;
    for (int x = 0; x < kWidth; ++x) {
      const float wx = (float(x) + 0.5f - 160.0f) * z / focal + 0.5f;  // world x
      const float fx = std::abs(wx - std::round(wx)) * focal / z;      // pixels from the line
      // Lines keep one pixel's width and fade by colour into the distance;
      // a line that runs flat covers its whole run along the row.
      const float run = std::max(1.0f, std::abs(float(x) + 0.5f - 160.0f) / dy);
      float line = 0.0f;
      if (fx < 0.5f * run && near > 0.5f)
        line = (0.1f + 0.9f * (near - 0.5f) / 0.5f) * std::min(1.0f, 1.5f / run);
      if (on_cross) line = std::max(line, near * cross_fade);
      const float floor_t = 0.1f + 0.6f * std::pow(1.0f - near, 3.0f);
      if (line > 0.04f)
        p.Put(x, y, RampPick(kGrid, line, x, y));
      else
        p.Put(x, y, RampPick(kFloor, floor_t, x, y));
    }
  }
  for (int x = 0; x < kWidth; ++x) p.Put(x, kHorizon, RampPick(kGrid, 0.45f, x, kHorizon));
}

// Where the emblem stands: on the floor, centred where "VOK" is, moved left
// when it would leave no room for its shadow at the screen's right.
struct EmblemPlace {
  int x, y;
};
EmblemPlace PlaceEmblem(const TitleArt& title) {
  const int centred = kEmblemX + (kEmblemW - title.mask.width) / 2;
  return {std::max(10, std::min(centred, kWidth - 8 - title.mask.width)),
          kEmblemY + kEmblemH - title.mask.height};
}

void PaintEmblem(Painter& p, const TitleArt& title) {
  const Mask& m = title.mask;
  const auto [left, top] = PlaceEmblem(title);
  const std::vector<float> d = DistanceInside(m, 6);
  const std::vector<float> out = DistanceOutside(m, 4);
  auto depth = [&](int x, int y) {
    if (!m.At(x, y)) return 0.0f;
    return std::sqrt(std::min(d[size_t(y * m.width + x)], 4.0f) / 4.0f);
  };
  // Drop shadow and outline first.
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) {
        for (int s = 1; s <= 3; ++s) p.Put(left + x + s, top + y + s, kShadow);
      }
  for (int y = -2; y < m.height + 2; ++y)
    for (int x = -2; x < m.width + 2; ++x) {
      const bool near = x >= 0 && y >= 0 && x < m.width && y < m.height && !m.At(x, y) &&
                        out[size_t(y * m.width + x)] <= 1.5f;
      const bool rim = (x < 0 || y < 0 || x >= m.width || y >= m.height) &&
                       (m.At(x + 1, y) || m.At(x - 1, y) || m.At(x, y + 1) || m.At(x, y - 1));
      if (near || rim) p.Put(left + x, top + y, kOutline);
    }
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      // Slope of the bevel, over a 5x3 neighbourhood so that diagonal edges
      // shade evenly; light from the upper left.
      float gx = 0, gy = 0;
      for (int k = -1; k <= 1; ++k) {
        gx += (depth(x + 1, y + k) - depth(x - 1, y + k)) / 3.0f;
        gy += (depth(x + k, y + 1) - depth(x + k, y - 1)) / 3.0f;
      }
      const float nx = -gx * 1.6f, ny = -gy * 1.6f, nz = 1.0f;
      const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      const float light = (-nx * 0.6f - ny * 0.6f + nz * 0.5f) / len;
      const TitleLine& line = title.LineAt(y);
      const float r = float(y - line.y) / float(line.height) + 0.35f * ny / len;
      const int sx = left + x, sy = top + y;
      uint8_t v = 0;
      if (light > 0.78f)
        v = uint8_t(kChromeSky.first + kChromeSky.count - 1);
      else if (light < 0.05f)
        v = kEdgeDark;
      else if (light < 0.25f)
        v = kEdgeMid;
      else if (r < 0.52f)
        v = RampPick(kChromeSky, std::clamp(r / 0.52f, 0.0f, 1.0f), sx, sy);
      else
        v = RampPick(kChromeGround, std::clamp((r - 0.52f) / 0.48f, 0.0f, 1.0f), sx, sy);
      p.Put(sx, sy, v);
    }
  // Glints on the upper edges of the first line.
  const TitleLine& first = title.lines[0];
  const int glints[2][2] = {{first.x + first.width / 8, first.y + first.height / 28},
                            {first.x + first.width * 74 / 112, first.y + first.height * 5 / 56}};
  for (const auto& [gx, gy] : glints) {
    bool on_letter = false;  // at a letter's edge, or a glint of nothing
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) on_letter |= m.At(gx + dx, gy + dy);
    if (!on_letter) continue;
    const int g[2] = {left + gx, top + gy};
    for (int k = -3; k <= 3; ++k) {
      const uint8_t v = std::abs(k) <= 1 ? uint8_t(kStars.first + 5) : uint8_t(kStars.first + 3);
      p.Put(g[0] + k, g[1], v);
      p.Put(g[0], g[1] + k, v);
    }
  }
}

// The issue line, centred under "VOK"'s box, or as far left as it needs.
void PaintIssueLine(Painter& p, const Fonts& fonts, const std::string& text) {
  const Mask m = TextMask(fonts.small, 5, text, 1);
  const int x0 = std::min(kEmblemX + (kEmblemW - m.width) / 2 + 2, kWidth - 2 - m.width),
            y0 = kEmblemY + kEmblemH + 4;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) p.Put(x0 + x + 1, y0 + y + 1, kShadow);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) p.Put(x0 + x, y0 + y, uint8_t(kLettering.first + y));
}

}  // namespace

IndexedImage MakeBackground(const Fonts& fonts, const IssueArtWords& words) {
  IndexedImage img;
  img.width = kWidth;
  img.height = kHeight;
  img.pixels.assign(size_t(kWidth * kHeight), 0);
  SetPalette(img);
  Painter p{img};
  PaintSky(p);
  PaintStars(p);
  PaintCopperBar(p, 3, 9);
  PaintHills(p);
  PaintFloor(p);
  PaintEmblem(p, LayOutTitle(words.title, kLetters, kEmblemMaxW, kEmblemH));
  PaintIssueLine(p, fonts, words.issue_line);
  return img;
}
