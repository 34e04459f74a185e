/*
 * Turns an RGB image into PNG bytes and back through libpng, and enlarges one by repeating pixels.
 * Encoding collects the whole file in a string through AppendBytes, and WritePng passes it to
 * WriteOutput only when that succeeded; reading goes straight from a FILE. Both ways libpng
 * reports failure through OnError, which jumps back to the setjmp of the running function, where
 * the structs are released.
 */
#include "host/png.h"

#include <png.h>

#include <cstdio>

#include "host/output_file.h"

namespace host {
namespace {

// libpng's errors come back to the caller (the error pointer is a
// std::string, or null), its warnings are dropped: nothing is printed.
void OnError(png_structp png, png_const_charp message) {
  if (auto* error = static_cast<std::string*>(png_get_error_ptr(png))) *error = message;
  // libpng requires that an error handler not return; the jump lands in the setjmp branch of
  // EncodePng or ReadPng.
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const Image& img, std::string& bytes, std::string& error) {
  bytes.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = "out of memory";
    return false;
  }
  // OnError has already filled error when control comes back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(&img.rgb[size_t(y) * img.width * 3]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const std::string& path, const Image& img, std::string& error) {
  std::string bytes;
  return EncodePng(img, bytes, error) && WriteOutput(path, {bytes}, error);
}

bool ReadPng(const std::string& path, Image& img) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A jump from a later libpng call lands here, so the file is closed on that path too; img may by
  // then be resized and partly filled.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_RGB_ALPHA) png_set_strip_alpha(png);
  png_read_update_info(png, info);
  // Judged after png_read_update_info, so an RGBA row counts as width * 3 bytes once its alpha is
  // stripped; palette, grey and 16-bit images leave img untouched.
  const bool rgb8 = (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                    png_get_bit_depth(png, info) == 8 &&
                    png_get_rowbytes(png, info) == png_get_image_width(png, info) * 3;
  if (rgb8) {
    img.width = int(png_get_image_width(png, info));
    img.height = int(png_get_image_height(png, info));
    img.rgb.resize(size_t(img.width) * img.height * 3);
    for (int y = 0; y < img.height; ++y)
      png_read_row(png, &img.rgb[size_t(y) * img.width * 3], nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return rgb8;
}

Image ScaleImage(const Image& img, int sx, int sy) {
  Image out{img.width * sx, img.height * sy, {}};
  out.rgb.resize(size_t(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Integer division picks the source pixel: with sx 5, x 0 to 4 read column 0 and x 5 reads
      // column 1.
      const uint8_t* p = &img.rgb[(size_t(y / sy) * img.width + x / sx) * 3];
      uint8_t* q = &out.rgb[(size_t(y) * out.width + x) * 3];
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
    }
  }
  return out;
}

}  // namespace host
