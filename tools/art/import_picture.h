#pragma once
// A picture an editor brings (any PNG: indexed, grey or RGB) mapped onto
// the palette rules of one of the pictures (art_rules.h), written
// as the art file the checks accept.
//
// - background: 320x200; a palette of its own in entries 130..255 (made by
//   median cut), 0 black; the menu's text area and its margin dimmed and
//   drawn only with colours no brighter than 8 of 63, so it stays dark and
//   quiet.
// - advert: 320x199; a palette of its own in entries 0..254.
// - intro: 210x64; drawn with the fixed grey and blue ramps of the folder's
//   own intro_logo.png (and black), whose palette is kept but for entry
//   255, which no pixel uses: (1,0,1), which artgen never writes, marks the
//   logo as the editor's own.
// Each pixel takes the nearest colour (in VGA's 6-bit components), with
// Floyd-Steinberg dithering when asked. The size must be the picture's.
#include <string>

bool ImportPicture(const std::string& source_png, const std::string& kind,
                   const std::string& art_folder, bool dither, std::string& written,
                   std::string& error);
