// Draws the desktop icon from the intro's logo:
//   icon OUT.png OUT-48.png OUT.ico OUT-window.cpp
// A square that reads at 16 px: the logo's first letter, three times its
// size, on a black screen in a grey frame. The PNGs are 256x256 and 48x48;
// the Windows icon holds 16, 32, 48 and 256, each smaller size averaged from
// the big one and stored as PNG (as Windows Vista and later read icons); the
// source is the 48x48 picture as the window's own icon (host/sdl/window_icon.h).
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/sdl/window_icon.h"
#include "vga/artwork.h"

namespace {

// Renders a palette-indexed bitmap into one RGBA buffer and derives both outputs from it. DrawIcon
// fills that buffer once; main encodes it directly for the PNG, while Ico passes it through Shrink
// and EncodePng per size and puts a directory in front of the results. Pixels are four bytes in
// the order R, G, B, A, rows from the top without padding. Each output is complete in memory
// before WriteFile opens its file.
constexpr int kSize = 256;
using Rgba = std::vector<unsigned char>;

constexpr int kLogoW = 210, kLogoH = 64;

// The logo's columns [first, end) that hold its first letter: from the first
// column drawn to the emptiest column before the middle of the second.
void FirstLetter(int& first, int& end) {
  int cover[kLogoW] = {};
  for (int y = 0; y < kLogoH; ++y)
    for (int x = 0; x < kLogoW; ++x) cover[x] += IntroLogo[y * kLogoW + x] != 0;
  first = 0;
  while (first < kLogoW && cover[first] == 0) ++first;
  end = first + kLogoW / 6;
  for (int x = end; x < first + kLogoW * 2 / 5; ++x)
    if (cover[x] < cover[end]) end = x;
}

void Put(Rgba& rgba, int x, int y, const uint8_t* palette, int index) {
  unsigned char* p = &rgba[(size_t(y) * kSize + x) * 4];
  for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(palette[index * 3 + c] * 255 / 63);
  p[3] = 255;
}

Rgba DrawIcon() {
  Rgba rgba(size_t(kSize) * kSize * 4, 0);
  // The frame: a rounded square, its rim the logo's light grey (112), the
  // screen inside it black (0).
  constexpr int kRadius = 36, kRim = 10;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = std::max({kRadius - x, x - (kSize - 1 - kRadius), 0});
      const int dy = std::max({kRadius - y, y - (kSize - 1 - kRadius), 0});
      const int d2 = dx * dx + dy * dy;
      if (d2 > kRadius * kRadius) continue;
      const bool rim = x < kRim || y < kRim || x >= kSize - kRim || y >= kSize - kRim ||
                       d2 > (kRadius - kRim) * (kRadius - kRim);
      Put(rgba, x, y, IntroPalette, rim ? 112 : 0);
    }
  }
  int first = 0, end = 0;
  FirstLetter(first, end);
  constexpr int kScale = 3;
  const int ox = (kSize - (end - first) * kScale) / 2, oy = (kSize - kLogoH * kScale) / 2;
  for (int y = 0; y < kLogoH * kScale; ++y) {
    for (int x = 0; x < (end - first) * kScale; ++x) {
      const int index = IntroLogo[(y / kScale) * kLogoW + first + x / kScale];
      if (index != 0) Put(rgba, ox + x, oy + y, IntroPalette, index);
    }
  }
  return rgba;
}

// The icon at size x size: each pixel the average of its block of the big
// one (blocks of whole pixels, a pixel wider where size does not divide it),
// colours weighted by their cover.
Rgba Shrink(const Rgba& big, int size) {
  Rgba small(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned sum[4] = {};
      unsigned pixels = 0;
      for (int by = y * kSize / size; by < (y + 1) * kSize / size; ++by) {
        for (int bx = x * kSize / size; bx < (x + 1) * kSize / size; ++bx) {
          const unsigned char* p = &big[(size_t(by) * kSize + bx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
          sum[3] += p[3];
          ++pixels;
        }
      }
      unsigned char* q = &small[(size_t(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) q[c] = (unsigned char)(sum[3] ? sum[c] / sum[3] : 0);
      q[3] = (unsigned char)(sum[3] / pixels);
    }
  }
  return small;
}

// libpng calls this for each piece of output; the I/O pointer is the vector that EncodePng
// registered.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

std::vector<unsigned char> EncodePng(const Rgba& rgba, int size) {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, &rgba[size_t(y) * size * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// fclose comes first in the expression, so the file is closed even after a short write, and an
// error while flushing the last buffered bytes still counts as a failure.
bool WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// Low byte first: the value 70 in four bytes gives 70, 0, 0, 0.
void Put(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(value >> (8 * i)));
}

// ICONDIR, one ICONDIRENTRY per image, then the images.
std::vector<unsigned char> Ico(const Rgba& big) {
  constexpr int kSizes[] = {16, 32, 48, kSize};
  std::vector<std::vector<unsigned char>> images;
  for (int size : kSizes)
    images.push_back(EncodePng(size == kSize ? big : Shrink(big, size), size));
  std::vector<unsigned char> out;
  Put(out, 0, 2);
  Put(out, 1, 2);  // an icon
  Put(out, uint32_t(images.size()), 2);
  // The first image follows the 6-byte header and a 16-byte entry per image: 6 + 16 * 4 = 70.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = kSizes[i];
    Put(out, size == 256 ? 0 : uint32_t(size), 1);  // 0 stands for 256
    Put(out, size == 256 ? 0 : uint32_t(size), 1);
    Put(out, 0, 2);   // no palette, reserved
    Put(out, 1, 2);   // planes
    Put(out, 32, 2);  // bits per pixel
    Put(out, uint32_t(images[i].size()), 4);
    Put(out, offset, 4);
    // The offsets assume the images are appended back to back in the order of their entries.
    offset += uint32_t(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

// The window's icon as a source file: its RGBA bytes, row by row.
std::vector<unsigned char> WindowIconSource(const Rgba& small) {
  std::string text =
      "// Made by tools/icon from the intro's logo.\n#include \"host/sdl/window_icon.h\"\n\n"
      "namespace host {\nconst uint8_t kWindowIcon[kWindowIconSize * kWindowIconSize * 4] = {";
  for (size_t i = 0; i < small.size(); ++i)
    text += (i % 16 ? " " : "\n    ") + std::to_string(small[i]) + ",";
  text += "\n};\n}  // namespace host\n";
  return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: icon OUT.png OUT-48.png OUT.ico OUT-window.cpp\n");
    return 2;
  }
  const Rgba icon = DrawIcon();
  const Rgba small = Shrink(icon, host::kWindowIconSize);
  const bool written = WriteFile(argv[1], EncodePng(icon, kSize)) &&
                       WriteFile(argv[2], EncodePng(small, host::kWindowIconSize)) &&
                       WriteFile(argv[3], Ico(icon)) && WriteFile(argv[4], WindowIconSource(small));
  return written ? 0 : 1;
}
