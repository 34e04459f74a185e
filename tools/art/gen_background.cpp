// The menu screen's background picture.
#include "generators.h"
#include "paint.h"

IndexedImage MakeBackground(const Fonts&) {
  IndexedImage img;
  img.width = 320;
  img.height = 200;
  img.pixels.assign(320 * 200, 0);
  const Ramp sky{130, 24};
  SetRamp(img, sky, {{1, 1, 6}, {8, 3, 18}, {18, 5, 24}});
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      img.pixels[size_t(y * 320 + x)] = RampPick(sky, float(y) / 199.0f, x, y);
  return img;
}
