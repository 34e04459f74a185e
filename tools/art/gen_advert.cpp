// The full-screen advert for The Ninth Circle BBS.
#include "generators.h"
#include "paint.h"

IndexedImage MakeAdvert(const Fonts& fonts) {
  IndexedImage img;
  img.width = 320;
  img.height = 199;
  img.pixels.assign(320 * 199, 0);
  const Ramp fire{1, 64};
  SetRamp(img, fire, {{0, 0, 0}, {40, 0, 0}, {63, 30, 0}, {63, 63, 40}});
  for (int y = 0; y < 199; ++y)
    for (int x = 0; x < 320; ++x)
      img.pixels[size_t(y * 320 + x)] = RampPick(fire, float(y) / 300.0f, x, y);
  const Mask title = TextMask(fonts.large, 6, "THE NINTH CIRCLE", 2);
  SetEntry(img, 200, {63, 63, 63});
  for (int y = 0; y < title.height; ++y)
    for (int x = 0; x < title.width; ++x)
      if (title.At(x, y)) img.pixels[size_t((y + 20) * 320 + x + 10)] = 200;
  return img;
}
