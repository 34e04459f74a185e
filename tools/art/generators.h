#pragma once
// The art generators: each makes one asset of an issue's art folder from
// scratch and the issue's words, deterministically, so the art can be made
// again and changed at its source.
#include <string>

#include "art_io.h"
#include "issue_art.h"
#include "text_art.h"

struct Fonts {
  GlyphRows small;  // 5x5
  GlyphRows large;  // 6x6
};

BallArt MakeBalls(const IssueArtWords& words);
IndexedImage MakeBackground(const Fonts& fonts, const IssueArtWords& words);
IndexedImage MakeIntroLogo(const IssueArtWords& words);
IndexedImage MakeAdvert(const Fonts& fonts, const IssueArtWords& words);
