// The intro logo: the magazine's title in bevelled chrome letters, the greys (112..125, light
// to dark) above their horizon and the blues (144..159, bright to black)
// below it, with a blue glow around them.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "paint.h"
#include "title_letters.h"

namespace {

constexpr int kWidth = 210, kHeight = 64;
const Ramp kGrey{112, 14};  // (63,63,63) down to (36,36,36)
const Ramp kBlue{144, 16};  // (0,0,63) down to black
const TitleStyle kLetters{186, 50, 13, 8, 0.12f, 4, 0.6f};

// Ramps are stored light first, so t = 0 is the lightest entry.
uint8_t Grey(float light, int x, int y) {
  return RampPick(kGrey, 1.0f - light, x, y);
}
uint8_t Blue(float light, int x, int y) {
  return RampPick(kBlue, 1.0f - light, x, y);
}

}  // namespace

IndexedImage MakeIntroLogo(const IssueArtWords& words) {
  IndexedImage img;
  img.width = kWidth;
  img.height = kHeight;
  img.pixels.assign(size_t(kWidth * kHeight), 0);
  for (int i = 0; i < kGrey.count; ++i) {
    const float v = std::round(63.0f - 27.0f * float(i) / float(kGrey.count - 1));
    SetEntry(img, kGrey.first + i, {v, v, v});
  }
  for (int i = 0; i < kBlue.count; ++i)
    SetEntry(img, kBlue.first + i,
             {0, 0, std::round(63.0f - 63.0f * float(i) / float(kBlue.count - 1))});

  // Rows 1..62 are shown; the letters stand in rows 7..56 with room for
  // the glow, "VOK" filling 186 x 50 from column 12.
  const TitleArt title = LayOutTitle(words.title, kLetters, kWidth - 16, 50);
  const int left = (kWidth - title.mask.width) / 2, top = 7 + (50 - title.mask.height) / 2;
  const Mask m = Placed(title.mask, kWidth, kHeight, left, top);
  const std::vector<float> inside = DistanceInside(m, 6);
  const std::vector<float> outside = DistanceOutside(m, 7);
  auto at = [&](const std::vector<float>& d, int x, int y) { return d[size_t(y * kWidth + x)]; };
  auto depth = [&](int x, int y) {
    if (!m.At(x, y)) return 0.0f;
    return std::min(at(inside, x, y), 4.0f) / 4.0f;
  };
  for (int y = 1; y < kHeight - 1; ++y)
    for (int x = 1; x < kWidth - 1; ++x) {
      uint8_t& px = img.pixels[size_t(y * kWidth + x)];
      if (m.At(x, y)) {
        const float facing =
            -(depth(x + 1, y) - depth(x - 1, y) + depth(x, y + 1) - depth(x, y - 1));
        const float d = at(inside, x, y);
        // Chrome: the upper half mirrors a pale sky in the greys, darkening
        // toward a horizon at mid height; below it the blues rise again
        // from the dark horizon to a bright blue at the foot.
        const TitleLine& line = title.LineAt(y - top);
        const float r = float(y - top - line.y) / float(line.height) - 0.08f * facing;
        if (d < 1.5f && facing <= 0.0f)
          px = Blue(0.45f, x, y);  // the blue rim on the lower and right edges
        else if (facing > 0.2f && r < 0.5f)
          px = Grey(1.0f - 0.4f * (d - 1.0f) / 3.0f, x, y);  // the lit bevel
        else if (facing > 0.2f)
          px = Blue(1.0f, x, y);
        else if (r < 0.5f)
          px = Grey(1.0f - std::pow(r / 0.5f, 1.5f), x, y);
        else
          px = Blue(0.25f + 0.7f * std::pow((r - 0.5f) / 0.5f, 0.8f), x, y);
        continue;
      }
      // A black outline, then the glow: bright blue fading out over six
      // pixels.
      const float d = at(outside, x, y);
      if (d >= 1.5f && d < 7.0f) {
        const float glow = std::pow(1.0f - (d - 1.5f) / 6.0f, 2.0f) * 0.85f;
        const uint8_t v = Blue(glow, x, y);
        if (v != kBlue.first + kBlue.count - 1) px = v;
      }
    }
  return img;
}
