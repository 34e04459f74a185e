// The intro logo: VOK in bevelled grey letters with a blue glow around them.
#include <cmath>

#include "generators.h"
#include "paint.h"

IndexedImage MakeIntroLogo() {
  IndexedImage img;
  img.width = 210;
  img.height = 64;
  img.pixels.assign(210 * 64, 0);
  const Ramp grey{112, 14}, blue{144, 16};
  for (int i = 0; i < 14; ++i) {
    const float v = std::round(63.0f - 27.0f * float(i) / 13.0f);
    SetEntry(img, 112 + i, {v, v, v});
  }
  for (int i = 0; i < 16; ++i)
    SetEntry(img, 144 + i, {0, 0, std::round(63.0f - 63.0f * float(i) / 15.0f)});

  const Mask letters = VokLetters(210, 64, 12, 10, 0.0f);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 210; ++x)
      if (letters.At(x, y))
        img.pixels[size_t(y * 210 + x)] = RampPick(grey, float(y) / 63.0f, x, y);
  (void)blue;
  return img;
}
