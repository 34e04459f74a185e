#pragma once
// The art generators: each makes one asset of assets/art from scratch,
// deterministically, so the art can be made again and changed at its source.
#include <string>

#include "art_io.h"
#include "text_art.h"

struct Fonts {
  GlyphRows small;  // 5x5
  GlyphRows large;  // 6x6
};

BallArt MakeBalls();
IndexedImage MakeBackground(const Fonts& fonts);
IndexedImage MakeIntroLogo();
IndexedImage MakeAdvert(const Fonts& fonts);
