// artgen: makes the art again from its generators.
//
//   artgen <art dir>
//
// Writes balls.txt, background.png, intro_logo.png and advert.png into the
// art dir; the menu font (glyphs-5x5.txt, glyphs-6x6.txt) is drawn by hand
// and only read.
#include <cstdio>

#include "generators.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen <art dir>\n");
    return 1;
  }
  const std::string dir = std::string(argv[1]) + "/";
  std::string error;
  Fonts fonts;
  bool ok = ReadGlyphs(dir + "glyphs-5x5.txt", 5, fonts.small, error) &&
            ReadGlyphs(dir + "glyphs-6x6.txt", 6, fonts.large, error) &&
            WriteBalls(dir + "balls.txt", MakeBalls(), error) &&
            WriteIndexedPng(dir + "background.png", MakeBackground(fonts), error) &&
            WriteIndexedPng(dir + "intro_logo.png", MakeIntroLogo(), error) &&
            WriteIndexedPng(dir + "advert.png", MakeAdvert(fonts), error);
  if (!ok) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
