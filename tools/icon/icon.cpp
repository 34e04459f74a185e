// Draws the desktop icon from the intro's logo: icon OUT.png [OUT.ico]. The
// PNG is 256x256; the Windows icon holds it and smaller sizes, each
// averaged from it and stored as PNG (as Windows Vista and later read icons).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "vga/artwork.h"

namespace {

// Renders a palette-indexed bitmap into one RGBA buffer and derives both outputs from it. DrawIcon
// fills that buffer once; main encodes it directly for the PNG, while Ico passes it through Shrink
// and EncodePng per size and puts a directory in front of the results. Pixels are four bytes in
// the order R, G, B, A, rows from the top without padding. Each output is complete in memory
// before WriteFile opens its file.
constexpr int kSize = 256;
using Rgba = std::vector<unsigned char>;

// The logo is centred: its left edge is at (256 - 210) / 2 = 23 and its top at (256 - 64) / 2 =
// 96. The buffer starts as all zeros, so pixels of index 0, which are skipped, stay fully
// transparent.
Rgba DrawIcon() {
  constexpr int kLogoW = 210, kLogoH = 64;
  Rgba rgba(kSize * kSize * 4, 0);
  const int ox = (kSize - kLogoW) / 2, oy = (kSize - kLogoH) / 2;
  for (int y = 0; y < kLogoH; ++y) {
    for (int x = 0; x < kLogoW; ++x) {
      const int index = IntroLogo[y * kLogoW + x];
      if (index == 0) continue;
      unsigned char* p = &rgba[((oy + y) * kSize + ox + x) * 4];
      // Scales palette components from 0..63 to 0..255: 63 becomes 255 and 32 becomes 129.
      for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(IntroPalette[index * 3 + c] * 255 / 63);
      p[3] = 255;
    }
  }
  return rgba;
}

// The icon at size x size: each pixel the average of its block, colours
// weighted by their cover.
Rgba Shrink(const Rgba& big, int size) {
  const int step = kSize / size;
  Rgba small(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned sum[4] = {};
      for (int dy = 0; dy < step; ++dy) {
        for (int dx = 0; dx < step; ++dx) {
          const unsigned char* p = &big[((y * step + dy) * kSize + x * step + dx) * 4];
          // Transparent pixels are stored as black, so an unweighted mean would darken the logo's
          // edges. In a block half covered by a component of 200, the weighted mean is still 200.
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
          sum[3] += p[3];
        }
      }
      unsigned char* q = &small[(size_t(y) * size + x) * 4];
      // A block without any cover has a zero sum, which must not be divided by.
      for (int c = 0; c < 3; ++c) q[c] = (unsigned char)(sum[3] ? sum[c] / sum[3] : 0);
      // Cover is averaged over the whole block: with 32 of 64 pixels opaque it is 32 * 255 / 64 =
      // 127.
      q[3] = (unsigned char)(sum[3] / unsigned(step * step));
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: icon OUT.png [OUT.ico]\n");
    return 2;
  }
  const Rgba icon = DrawIcon();
  if (!WriteFile(argv[1], EncodePng(icon, kSize))) return 1;
  if (argc == 3 && !WriteFile(argv[2], Ico(icon))) return 1;
  return 0;
}
