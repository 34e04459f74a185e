// Compares a desktop screenshot (the display scaled 5x6 or 2x3 by whole
// pixels) with a headless snapshot at the display's own size:
// compare_shot WINDOW.png HEADLESS.png
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// rgb holds the rows from the top down with no padding, three bytes a pixel, so pixel (x, y)
// begins at (y * w + x) * 3.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

// Only 8-bit RGB is accepted, because main compares three bytes a pixel; a palette, grey or alpha
// picture gives false, with w and h already set but rgb untouched.
bool Read(const char* path, Image& img) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  img.w = int(png_get_image_width(png, info));
  img.h = int(png_get_image_height(png, info));
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  img.rgb.resize(size_t(img.w) * img.h * 3);
  for (int y = 0; y < img.h; ++y) png_read_row(png, &img.rgb[size_t(y) * img.w * 3], nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Image big, small;
  // The order matters: both reads come before the sizes are used, and the zero tests come before
  // the remainders, which would otherwise divide by zero.
  if (argc != 3 || !Read(argv[1], big) || !Read(argv[2], small) || !small.w || !small.h ||
      big.w % small.w || big.h % small.h) {
    std::fprintf(stderr, "compare_shot: cannot compare the two pictures\n");
    return 2;
  }
  const int sx = big.w / small.w, sy = big.h / small.h;
  long differing = 0;
  for (int y = 0; y < small.h; ++y) {
    for (int x = 0; x < small.w; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Each small pixel is compared with the top left pixel of its block alone. At a scale of
        // 5x6, small pixel (2, 1) is checked against big pixel (10, 6).
        if (big.rgb[(size_t(y * sy) * big.w + x * sx) * 3 + c] != small.rgb[(size_t(y) * small.w + x) * 3 + c]) {
          ++differing;
          // One differing channel is enough, so a pixel counts once however many of its channels
          // differ.
          break;
        }
      }
    }
  }
  if (differing) std::fprintf(stderr, "compare_shot: %ld pixels differ\n", differing);
  return differing ? 1 : 0;
}
