/*
 * Reads and writes PNG pictures through libpng, either as palette indices with 6-bit VGA colours
 * or as plain 8-bit RGB. Both readers pass a callback to one shared routine that opens the file,
 * checks the size and handles errors; both writers go through one shared routine as well. libpng
 * reports an error by jumping back to a setjmp point, so objects with destructors are created
 * before that point or in the calling function.
 */
#include "art_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

// Closes the file on each return, the one after a libpng jump included, because the handle is
// created before setjmp.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng's complaints are kept for our own message, never printed by it.
void PngError(png_structp png, png_const_charp message) {
  // The error pointer is the string that ReadPng registered when it created the read struct.
  auto* kept = static_cast<std::string*>(png_get_error_ptr(png));
  if (kept) *kept = message;
  // libpng requires that its error handler does not return; this jump lands in the setjmp branch
  // of ReadPng.
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

// Expects 0 to 63 and rounds down: 63 gives 255 and 32 gives 129 (8160 / 63). A larger value wraps
// in the byte, as 64 gives 259 and so 3.
uint8_t Vga6To8(uint8_t v) {
  return uint8_t(v * 255 / 63);
}

namespace {

// Opens the PNG and reads its header, then `read(png, info)` the rest; an
// error of libpng's (a damaged file) comes back here with its complaint,
// and so does a picture larger than 4096x4096. The reader keeps no object
// of its own that libpng's jump out of it would skip.
template <typename Read>
bool ReadPng(const std::string& path, const char* advice, std::string& error, Read read) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = path + ": cannot open";
    return false;
  }
  std::string complaint;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &complaint, PngError, PngWarning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": is not a PNG picture that can be read (" + complaint + ")" + advice;
    return false;
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  // The size is tested before the callback runs, so a huge size in the header never leads to a
  // buffer of that size.
  const bool read_well = png_get_image_width(png, info) <= 4096 &&
                         png_get_image_height(png, info) <= 4096 && read(png, info);
  // The callbacks set error before they return false, so an empty error here can only mean the
  // size test failed. This relies on the callers clearing error first.
  if (!read_well && error.empty()) error = path + ": is larger than 4096x4096";
  png_destroy_read_struct(&png, &info, nullptr);
  return read_well;
}

}  // namespace

bool ReadIndexedPng(const std::string& path, IndexedImage& img, std::string& error) {
  // The row pointers live outside the callback, so a jump out of png_read_image does not skip
  // their destructor.
  std::vector<png_bytep> rows;
  error.clear();
  return ReadPng(path, ": save it again as an indexed PNG", error,
                 [&](png_structp png, png_infop info) {
                   // No conversion is requested from libpng, so this check is what guarantees one
                   // byte per pixel, which the buffer below is sized for.
                   if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
                       png_get_bit_depth(png, info) != 8) {
                     error = path +
                             ": is not an indexed PNG (8 bits, 256 colours of a palette): vok-kit "
                             "import-picture maps a picture onto its palette";
                     return false;
                   }
                   img.width = int(png_get_image_width(png, info));
                   img.height = int(png_get_image_height(png, info));
                   img.pixels.assign(size_t(img.width) * size_t(img.height), 0);
                   // A PNG palette may hold fewer than 256 colours; the entries it lacks stay
                   // black.
                   img.palette.fill(0);
                   png_colorp colours = nullptr;
                   int count = 0;
                   png_get_PLTE(png, info, &colours, &count);
                   for (int i = 0; i < count && i < 256; ++i) {
                     const uint8_t c8[3] = {colours[i].red, colours[i].green, colours[i].blue};
                     for (int k = 0; k < 3; ++k) {
                       // Rounds to the nearest 6-bit value, then converts back to see whether the
                       // colour was exact. 129 gives 32 (8254 / 255), which returns to 129 and
                       // passes; 128 also gives 32, but that returns to 129, so it is refused. img
                       // already has its new size and part of its palette by then.
                       const uint8_t v = uint8_t((c8[k] * 63 + 127) / 255);
                       if (Vga6To8(v) != c8[k]) {
                         error = path + ": palette entry " + std::to_string(i) + " component " +
                                 std::to_string(c8[k]) + " is not a 6-bit VGA value (v * 255 / 63)";
                         return false;
                       }
                       img.palette[size_t(i) * 3 + size_t(k)] = v;
                     }
                   }
                   rows.assign(size_t(img.height), nullptr);
                   for (int y = 0; y < img.height; ++y) {
                     // These pointers go straight into img.pixels, which must not be resized until
                     // the reading is done.
                     rows[size_t(y)] = &img.pixels[size_t(y) * size_t(img.width)];
                   }
                   png_read_image(png, rows.data());
                   // Reads on to the end of the file, so damage after the pixel data can still
                   // fail the picture.
                   png_read_end(png, nullptr);
                   return true;
                 });
}

bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb,
                std::string& error) {
  std::vector<png_bytep> rows;
  error.clear();
  return ReadPng(path, "", error, [&](png_structp png, png_infop info) {
    // Any PNG as 8-bit RGB: palettes and greys expanded, 16 bits cut to 8,
    // transparency dropped (the VGA screen has none).
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // Applies the conversions requested above to info; it must follow them and come before the
    // rows are read, so that libpng delivers the three bytes per pixel that rgb is sized for.
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    rgb.assign(size_t(width) * size_t(height) * 3, 0);
    rows.assign(size_t(height), nullptr);
    for (int y = 0; y < height; ++y) rows[size_t(y)] = &rgb[size_t(y) * size_t(width) * 3];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
  });
}

namespace {

// Writes rows of bytes with the given colour type; palette only for
// PNG_COLOR_TYPE_PALETTE.
bool WritePng(const std::string& path, int width, int height, int color_type, const uint8_t* data,
              const std::array<uint8_t, 768>* palette, std::string& error) {
  // Opening for writing empties an existing file at once, so a later failure does not leave the
  // old picture in place.
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = path + ": cannot create";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": write failed";
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256] = {};
  if (palette) {
    // The palette holds 6-bit components and PNG stores 8-bit ones. Since Vga6To8 makes them,
    // ReadIndexedPng accepts each of them and gets the same values back.
    for (int i = 0; i < 256; ++i) {
      colours[i].red = Vga6To8((*palette)[size_t(i) * 3]);
      colours[i].green = Vga6To8((*palette)[size_t(i) * 3 + 1]);
      colours[i].blue = Vga6To8((*palette)[size_t(i) * 3 + 2]);
    }
    png_set_PLTE(png, info, colours, 256);
  }
  png_write_info(png, info);
  // An indexed row takes one byte per pixel and an RGB row three, so 320 pixels are 320 or 960
  // bytes. data must hold height such rows without padding; the size is not checked here.
  const size_t stride = size_t(width) * (palette ? 1 : 3);
  for (int y = 0; y < height; ++y) png_write_row(png, data + size_t(y) * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& img, std::string& error) {
  return WritePng(path, img.width, img.height, PNG_COLOR_TYPE_PALETTE, img.pixels.data(),
                  &img.palette, error);
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error) {
  return WritePng(path, width, height, PNG_COLOR_TYPE_RGB, rgb.data(), nullptr, error);
}
