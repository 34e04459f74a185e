// Draws the desktop icon from the intro's logo: icon OUT.png
#include <png.h>

#include <cstdio>
#include <vector>

#include "vga/artwork.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon OUT.png\n");
    return 2;
  }
  constexpr int kSize = 256, kLogoW = 210, kLogoH = 64;
  std::vector<unsigned char> rgba(kSize * kSize * 4, 0);
  const int ox = (kSize - kLogoW) / 2, oy = (kSize - kLogoH) / 2;
  for (int y = 0; y < kLogoH; ++y) {
    for (int x = 0; x < kLogoW; ++x) {
      const int index = IntroLogo[y * kLogoW + x];
      if (index == 0) continue;
      unsigned char* p = &rgba[((oy + y) * kSize + ox + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(IntroPalette[index * 3 + c] * 255 / 63);
      p[3] = 255;
    }
  }
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kSize; ++y) png_write_row(png, &rgba[y * kSize * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 ? 0 : 1;
}
