// The full-screen advert for the issue's first board (The Ninth Circle BBS
// in the shipped issue): the board's name in molten lettering over the nine
// terraced rings of an infernal pit, its phone number, its facts on a dark
// panel between two gate posts, and flames along the foot of the screen.
//
// The picture is composed as a shade (a ramp and a position on it) per
// pixel, so that layers can darken what lies under them, and dithered to
// palette indices at the end.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "paint.h"

namespace {

constexpr int kWidth = 320, kHeight = 199;

// Palette entries 0..232; the rest stay black (255 must not be used).
const Ramp kFire{1, 64};
const Ramp kSky{65, 32};
const Ramp kRock{97, 32};
const Ramp kMolten{129, 32};  // light to dark
const Ramp kSilver{161, 16};  // light to dark
const Ramp kAmber{177, 16};   // light to dark
const Ramp kIron{201, 32};

void SetPalette(IndexedImage& img) {
  SetRamp(
      img, kFire,
      {{0, 0, 0}, {20, 0, 0}, {42, 3, 0}, {58, 16, 0}, {63, 34, 2}, {63, 52, 14}, {63, 63, 44}});
  SetRamp(img, kSky, {{0, 0, 0}, {4, 0, 2}, {10, 1, 4}, {20, 3, 4}, {34, 8, 4}});
  SetRamp(img, kRock,
          {{1, 0, 1}, {6, 2, 3}, {14, 5, 5}, {26, 9, 6}, {42, 16, 6}, {58, 30, 8}, {63, 50, 20}});
  SetRamp(img, kMolten, {{63, 63, 52}, {63, 58, 22}, {63, 40, 4}, {54, 18, 0}, {32, 4, 0}});
  SetRamp(img, kSilver, {{63, 63, 63}, {50, 50, 56}, {30, 30, 38}});
  SetRamp(img, kAmber, {{63, 62, 36}, {63, 44, 10}, {46, 20, 2}});
  SetRamp(img, kIron, {{2, 1, 2}, {9, 4, 5}, {20, 10, 8}, {36, 20, 12}, {54, 36, 20}});
}

struct Shade {
  const Ramp* ramp = nullptr;  // nullptr: plain black
  float t = 0;
};

struct Canvas {
  std::vector<Shade> px = std::vector<Shade>(size_t(kWidth * kHeight));
  Shade& At(int x, int y) { return px[size_t(y * kWidth + x)]; }
  void Put(int x, int y, const Ramp& ramp, float t) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) At(x, y) = {&ramp, t};
  }
  void Black(int x, int y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) At(x, y) = {};
  }
};

// The pit's glow centre.
constexpr float kPitX = 160, kPitY = 150;

void PaintSky(Canvas& c) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float dx = (float(x) - kPitX) / 220.0f, dy = (float(y) - kPitY) / 150.0f;
      const float glow = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      c.Put(x, y, kSky, std::pow(glow, 1.8f));
    }
}

// Nine terraces stepping down to a burning core, drawn from the outermost
// inward: each level's floor, then the far wall of the hole into the next.
void PaintRings(Canvas& c) {
  constexpr int kLevels = 9;
  constexpr float kStep = 7.0f, kTilt = 0.28f, kTopY = 116.0f;
  auto radius = [](int k) { return 200.0f - 20.0f * float(k); };
  for (int k = 0; k <= kLevels; ++k) {
    const float cy = kTopY + kStep * float(k);
    const float r = radius(k);
    const float hole = radius(k + 1);
    const float depth = float(k) / float(kLevels);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const float u = (float(x) - kPitX) / r, v = (float(y) - cy) / (r * kTilt);
        const float e = u * u + v * v;
        if (e > 1.0f) continue;
        if (k == kLevels) {  // the core
          c.Put(x, y, kFire, 0.55f + 0.45f * (1.0f - std::sqrt(e)));
          continue;
        }
        const float hu = (float(x) - kPitX) / hole, hv = (float(y) - cy) / (hole * kTilt);
        const bool in_hole = hu * hu + hv * hv <= 1.0f;
        const float rim = std::sqrt(e);
        if (!in_hole) {
          // Floor: lighter toward the inner edge where the core's light falls.
          const float inner = 1.0f - (rim * r - hole) / (r - hole);
          const float t = 0.08f + 0.3f * depth + 0.22f * inner * inner;
          // The rim: within a pixel and a half of the level's edge.
          const float gu = u / r, gv = v / (r * kTilt);
          const bool edge = (1.0f - rim) * rim / std::sqrt(gu * gu + gv * gv) < 1.5f;
          c.Put(x, y, kRock, edge ? 0.55f + 0.4f * depth : t);
        } else {
          // The far wall of the next level, lit from below by the core.
          const float wall = std::clamp((float(y) - (cy - hole * kTilt)) / kStep, 0.0f, 1.0f);
          c.Put(x, y, kRock, 0.25f + 0.35f * depth + 0.25f * wall);
        }
      }
  }
}

// The classic fire: a hot bottom row; each cell rises from the cell below
// with a random sideways drift and loses a little heat on the way.
void PaintFlames(Canvas& c) {
  constexpr int kRows = 64;
  std::vector<float> heat(size_t(kWidth * (kRows + 1)), 0.0f);
  auto h = [&](int x, int y) -> float& { return heat[size_t(y * kWidth + x)]; };
  Random random{9};
  // Lower in the middle, so the pit's core shows above the flames.
  for (int x = 0; x < kWidth; ++x)
    h(x, kRows) = 1.0f - 0.45f * std::max(0.0f, 1.0f - std::abs(float(x) - 160.0f) / 90.0f);
  for (int frame = 0; frame < 200; ++frame)
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t r = random.Next() & 3;
        const int to = std::clamp(x - int(r) + 1, 0, kWidth - 1);
        h(to, y) = std::max(0.0f, h(x, y + 1) - float(r & 1) * 0.055f);
      }
  // Soften the speckle of single cells.
  std::vector<float> soft(heat.size(), 0.0f);
  for (int y = 1; y < kRows; ++y)
    for (int x = 1; x < kWidth - 1; ++x) {
      float sum = 0;
      for (int k = -1; k <= 1; ++k) sum += h(x + k, y - 1) + 2 * h(x + k, y) + h(x + k, y + 1);
      soft[size_t(y * kWidth + x)] = sum / 12.0f;
    }
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float t = soft[size_t(y * kWidth + x)];
      if (t > 0.1f) c.Put(x, kHeight - kRows + y, kFire, t);
    }
}

void PaintEmbers(Canvas& c) {
  Random random{313};
  for (int i = 0; i < 70; ++i) {
    const int x = int(random.Next() % kWidth);
    const int y = 60 + int(random.Next() % 110);
    const float t = 0.55f + 0.45f * random.Unit();
    c.Put(x, y, kFire, t);
    if (t > 0.85f) c.Put(x, y + 1, kFire, t - 0.3f);
  }
}

// Lettering: dark outline, a drop shadow, and the fill graded from the
// ramp's light end at the top to its dark end at the bottom, with a light
// upper-left edge.
void PaintLettering(Canvas& c, const Mask& m, int x0, int y0, const Ramp& ramp, int outline,
                    int shadow, int glow) {
  if (glow > 0) {  // the sky warms around the letters
    const Mask wide = Placed(m, m.width + 2 * glow, m.height + 2 * glow, glow, glow);
    const std::vector<float> d = DistanceOutside(wide, glow);
    for (int y = 0; y < wide.height; ++y)
      for (int x = 0; x < wide.width; ++x) {
        const int sx = x0 + x - glow, sy = y0 + y - glow;
        if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
        Shade& s = c.At(sx, sy);
        if (s.ramp == &kSky)
          s.t = std::max(s.t, 0.9f * (1.0f - d[size_t(y * wide.width + x)] / float(glow)));
      }
  }
  for (int y = -outline; y < m.height + outline + shadow; ++y)
    for (int x = -outline; x < m.width + outline + shadow; ++x) {
      bool edge = false, cast = false;
      for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) edge |= m.At(x + dx, y + dy);
      for (int s = 1; s <= shadow; ++s) cast |= m.At(x - outline - s, y - outline - s);
      if (m.At(x, y)) continue;
      if (edge)
        c.Put(x0 + x, y0 + y, kIron, 0.0f);
      else if (cast)
        c.Black(x0 + x, y0 + y);
    }
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      const bool lit_edge = !m.At(x - 1, y) || !m.At(x, y - 1);
      const bool dark_edge = !m.At(x + 1, y) || !m.At(x, y + 1);
      float t = float(y) / float(std::max(1, m.height - 1));
      if (lit_edge) t -= 0.3f;
      if (dark_edge) t += 0.2f;
      c.Put(x0 + x, y0 + y, ramp, std::clamp(t, 0.0f, 1.0f));
    }
}

void PaintCentred(Canvas& c, const GlyphRows& font, int size, const std::string& text, int scale,
                  int y, const Ramp& ramp, int outline, int shadow, int glow) {
  const Mask m = TextMask(font, size, text, scale);
  PaintLettering(c, m, (kWidth - m.width) / 2, y, ramp, outline, shadow, glow);
}

// The gate posts either side of the panel: iron pillars, rounded by their
// shading, banded every twelve rows, with a spike on a capital, warmed by
// the fire below.
void PaintGatePosts(Canvas& c) {
  constexpr int kTop = 89, kCapital = 102, kShaft = 106;
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? 3 : 303;  // shaft columns left .. left + 13
    for (int y = kTop; y < kHeight; ++y)
      for (int x = left - 3; x <= left + 16; ++x) {
        float half = 0;  // half width of the post at this row
        if (y < kCapital)
          half = 7.0f * float(y - kTop) / float(kCapital - kTop);  // the spike
        else if (y < kShaft)
          half = 10.0f;  // the capital
        else
          half = 7.0f;
        const float u = (float(x) + 0.5f - float(left + 7)) / half;  // -1 .. 1 across
        if (half <= 0 || std::abs(u) > 1.0f) continue;
        const float warm = 0.25f * float(y - kTop) / float(kHeight - kTop);
        float t = 0.15f + 0.6f * std::pow(1.0f - std::abs(u + 0.35f) / 1.35f, 1.5f) + warm;
        if (y >= kShaft && (y - kShaft) % 12 == 11) t *= 0.45f;  // a band
        if (y == kCapital || y == kShaft - 1) t *= 0.6f;
        c.Put(x, y, kIron, std::clamp(t, 0.0f, 1.0f));
      }
  }
}

// A dark glass panel: what lies under it is dimmed; a bevelled iron frame.
void PaintPanel(Canvas& c, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      Shade& s = c.At(x, y);
      const bool frame = x <= left + 1 || x >= right - 1 || y <= top + 1 || y >= bottom - 1;
      if (frame) {
        const bool lit = x <= left + 1 || y <= top + 1;
        const bool outer = x == left || x == right || y == top || y == bottom;
        c.Put(x, y, kIron, outer ? 0.15f : lit ? 0.95f : 0.45f);
      } else {
        s.t *= 0.3f;
      }
    }
}

// The name's last word big on its own line, what precedes it smaller
// above; each as big as the screen's width allows, up to its size.
void PaintBoardName(Canvas& c, const GlyphRows& font, const std::string& name) {
  const size_t space = name.rfind(' ');
  const std::string first = space == std::string::npos ? "" : name.substr(0, space);
  const std::string last = name.substr(space == std::string::npos ? 0 : space + 1);
  auto scale = [](const std::string& text, int most) {
    int s = most;
    while (s > 2 && TextWidth(6, text, s) > 300) --s;
    return s;
  };
  int y = 4;
  if (!first.empty()) {
    const int s = scale(first, 4);
    PaintCentred(c, font, 6, first, s, y + (4 - s) * 3, kMolten, 1, 2, 8);
    y += 6 * 4 + 3;
  } else {
    y += 6 * 4 / 2;  // one line stands in the middle of the two
  }
  const int s = scale(last, 6);
  PaintCentred(c, font, 6, last, s, y + (6 - s) * 3, kMolten, 2, 3, 10);
}

}  // namespace

IndexedImage MakeAdvert(const Fonts& fonts, const IssueArtWords& words) {
  IndexedImage img;
  img.width = kWidth;
  img.height = kHeight;
  img.pixels.assign(size_t(kWidth * kHeight), 0);
  SetPalette(img);

  Canvas c;
  PaintSky(c);
  PaintRings(c);
  PaintGatePosts(c);
  PaintFlames(c);
  PaintEmbers(c);
  PaintBoardName(c, fonts.large, words.board_name);
  // "BBS" in amber and the number in silver, centred together.
  const std::string bbs = words.board_phone.empty() ? "BBS" : "BBS " + words.board_phone;
  const int phone_x = (kWidth - TextWidth(6, bbs, 2)) / 2;
  PaintLettering(c, TextMask(fonts.large, 6, "BBS", 2, false), phone_x, 74, kAmber, 1, 1, 0);
  if (!words.board_phone.empty())
    PaintLettering(c, TextMask(fonts.large, 6, words.board_phone, 2, false), phone_x + 4 * 14, 74,
                   kSilver, 1, 1, 0);
  PaintPanel(c, 22, 92, 297, 162);
  // Five lines fill the panel; fewer stand in its middle.
  const int lines = int(words.advert_lines.size());
  const int first_y = 99 + (kMaxAdvertLines - lines) * 6;
  for (int i = 0; i < lines; ++i)
    PaintCentred(c, fonts.large, 6, words.advert_lines[size_t(i)], 1, first_y + i * 12,
                 i % 2 ? kSilver : kAmber, 1, 0, 0);
  if (!words.advert_motto.empty())
    PaintCentred(c, fonts.large, 6, words.advert_motto, 1, 180, kAmber, 1, 1, 0);

  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Shade& s = c.At(x, y);
      img.pixels[size_t(y * kWidth + x)] = s.ramp ? RampPick(*s.ramp, s.t, x, y) : 0;
    }
  return img;
}
