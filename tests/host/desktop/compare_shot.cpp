// Compares a desktop screenshot (the display scaled 5x6 or 2x3 by whole
// pixels) with a headless snapshot at the display's own size:
// compare_shot WINDOW.png HEADLESS.png
#include <cstdio>

#include "host/png.h"

int main(int argc, char** argv) {
  host::Image big, small;
  if (argc != 3 || !host::ReadPng(argv[1], big) || !host::ReadPng(argv[2], small) || !small.width ||
      !small.height || big.width % small.width || big.height % small.height) {
    std::fprintf(stderr, "compare_shot: cannot compare the two pictures\n");
    return 2;
  }
  const int sx = big.width / small.width, sy = big.height / small.height;
  long differing = 0;
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        if (big.rgb[(size_t(y * sy) * big.width + x * sx) * 3 + c] !=
            small.rgb[(size_t(y) * small.width + x) * 3 + c]) {
          ++differing;
          break;
        }
      }
    }
  }
  if (differing) std::fprintf(stderr, "compare_shot: %ld pixels differ\n", differing);
  return differing ? 1 : 0;
}
