// Compares a desktop picture with a headless snapshot at the display's own
// size (320x200 or 720x400):
//   compare_shot SHOT.png HEADLESS.png           a screenshot (F12): the
//                                                display scaled by whole pixels
//   compare_shot --window GRAB.png HEADLESS.png  what the window shows: the
//                                                display in the window's 4:3 frame
#include <cstdio>
#include <cstring>

#include "host/png.h"
#include "host/sdl/sdl_host.h"

int main(int argc, char** argv) {
  const bool window = argc == 4 && std::strcmp(argv[1], "--window") == 0;
  host::Image big, small;
  if (argc != (window ? 4 : 3) || !host::ReadPng(argv[argc - 2], big) ||
      !host::ReadPng(argv[argc - 1], small) || !small.width || !small.height ||
      (!window && (big.width % small.width || big.height % small.height))) {
    std::fprintf(stderr, "compare_shot: cannot compare the two pictures\n");
    return 2;
  }
  const auto differs = [&](int bx, int by, int x, int y) {
    for (int c = 0; c < 3; ++c) {
      if (big.rgb[(size_t(by) * big.width + bx) * 3 + c] !=
          small.rgb[(size_t(y) * small.width + x) * 3 + c]) {
        return true;
      }
    }
    return false;
  };
  long differing = 0;
  if (!window) {
    // Every pixel of the screenshot is its source pixel's.
    for (int by = 0; by < big.height; ++by) {
      for (int bx = 0; bx < big.width; ++bx) {
        differing += differs(bx, by, bx * small.width / big.width, by * small.height / big.height);
      }
    }
  } else {
    // Where source pixel (x, y) shows: the first window column and row of it.
    const host::WindowFrame frame = host::FitFrame(big.width, big.height);
    for (int y = 0; y < small.height; ++y) {
      for (int x = 0; x < small.width; ++x) {
        const int bx = frame.x + (x * frame.w + small.width - 1) / small.width;
        differing += differs(bx, frame.y + y * frame.h / small.height, x, y);
      }
    }
  }
  if (differing) std::fprintf(stderr, "compare_shot: %ld pixels differ\n", differing);
  return differing ? 1 : 0;
}
