#pragma once
// Reading and writing the art files: indexed PNGs whose palette is the
// picture's VGA palette, and RGB PNGs for previews.
//
// VGA palette components are 6-bit (0..63); in a PNG they are stored as
// v * 255 / 63, the way the display shows them, and read back by rounding.
// A PNG component that is not such a value is reported as an error, so a
// palette edited outside the generators cannot silently lose precision.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;         // width * height, row by row
  std::array<uint8_t, 768> palette{};  // 6-bit components; missing entries black
};

uint8_t Vga6To8(uint8_t v);

// False with a message in error when the file is missing, not an 8-bit
// palette PNG, or carries a component that is not a 6-bit VGA value.
bool ReadIndexedPng(const std::string& path, IndexedImage& img, std::string& error);
// Any PNG (indexed, grey, RGB, with or without alpha) as 8-bit RGB,
// width * height * 3 bytes; alpha is dropped.
bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb,
                std::string& error);
bool WriteIndexedPng(const std::string& path, const IndexedImage& img, std::string& error);
// rgb holds width * height * 3 bytes.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error);
