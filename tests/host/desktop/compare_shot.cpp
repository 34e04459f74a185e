// Compares a desktop or browser picture with a headless snapshot at the
// display's own size (320x200 or 720x400):
//   compare_shot SHOT.png HEADLESS.png           a screenshot (F12): the
//                                                display scaled to the shot's size
//   compare_shot --window GRAB.png HEADLESS.png  what the window shows: the
//                                                display in the window's 4:3 frame
// Both must be the snapshot as the hosts scale it (sharp_scale.h), pixel for
// pixel; a screenshot must be 4:3.
#include <cstdio>
#include <cstring>

#include "host/png.h"
#include "host/sdl/sdl_host.h"
#include "host/sharp_scale.h"

int main(int argc, char** argv) {
  const bool window = argc == 4 && std::strcmp(argv[1], "--window") == 0;
  host::Image big, small;
  if (argc != (window ? 4 : 3) || !host::ReadPng(argv[argc - 2], big) ||
      !host::ReadPng(argv[argc - 1], small) || !small.width || !small.height) {
    std::fprintf(stderr, "compare_shot: cannot compare the two pictures\n");
    return 2;
  }
  if (!window && big.width * 3 != big.height * 4) {
    std::fprintf(stderr, "compare_shot: the screenshot is %dx%d, not 4:3\n", big.width, big.height);
    return 1;
  }
  const host::WindowFrame frame =
      window ? host::FitFrame(big.width, big.height) : host::WindowFrame{0, 0, big.width, big.height};
  const host::Image want = host::ScaleSharp(small, frame.w, frame.h);
  long differing = 0;
  for (int y = 0; y < frame.h; ++y) {
    for (int x = 0; x < frame.w; ++x) {
      const uint8_t* a = &big.rgb[(size_t(frame.y + y) * size_t(big.width) + size_t(frame.x + x)) * 3];
      const uint8_t* b = &want.rgb[(size_t(y) * size_t(frame.w) + size_t(x)) * 3];
      differing += std::memcmp(a, b, 3) != 0;
    }
  }
  if (differing) std::fprintf(stderr, "compare_shot: %ld pixels differ\n", differing);
  return differing ? 1 : 0;
}
