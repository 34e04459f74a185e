#pragma once
// The issue's art folder as the asset compiler reads it: background.png
// (320x200), intro_logo.png (210x64), advert.png (320x199), glyphs-5x5.txt,
// glyphs-6x6.txt and balls.txt, and the view of it that the rules
// (art_rules.h) check.
#include <cstdint>
#include <string>

#include "art_io.h"
#include "art_rules.h"
#include "issue_folder.h"
#include "text_art.h"

struct ArtFolder {
  IndexedImage background, intro, advert;
  GlyphRows glyphs[2];
  BallArt balls;
  uint8_t glyph_table[2][66][8] = {};
  ArtworkView View() const;
};

// The art of the issue's folder, as its walk found it (issue_folder.h).
// False, with `error` ("path: what is wrong"), at the first file that is
// missing, cannot be read or has the wrong size.
bool LoadArtFolder(const IssueFolder& folder, ArtFolder& art, std::string& error);
