#pragma once
// PNG files of RGB images.
#include <string>

#include "host/display.h"

namespace host {

// Writes img as an 8-bit RGB PNG; false with the reason in `error` when the
// file cannot be written, and then no partial file is left (output_file.h).
bool WritePng(const std::string& path, const Image& img, std::string& error);
// The same PNG's bytes in memory; false with libpng's reason in error. libpng
// itself prints nothing, here or in the other two.
bool EncodePng(const Image& img, std::string& bytes, std::string& error);
// Reads an 8-bit RGB PNG (as WritePng writes them), or an 8-bit RGBA one
// without its alpha (as browsers encode a canvas); false for any other.
bool ReadPng(const std::string& path, Image& img);
// Scales by whole pixels: each pixel becomes sx by sy pixels.
Image ScaleImage(const Image& img, int sx, int sy);

}  // namespace host
