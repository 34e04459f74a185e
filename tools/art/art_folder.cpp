/*
 * Loads an issue's art into one ArtFolder and hands out a view of it. Loading first checks that
 * the files are all listed, then reads them in turn up to the first failure, and last lays the
 * glyph rows out as a table. The view is taken after that, since it points into the folder's own
 * storage.
 */
#include "art_folder.h"

namespace {

bool LoadPicture(const std::string& path, int width, int height, IndexedImage& img,
                 std::string& error) {
  if (!ReadIndexedPng(path, img, error)) return false;
  // The PNG reader accepts other sizes too, so the exact one is enforced here: a 320x200 advert is
  // refused because 320x199 is asked for.
  if (img.width != width || img.height != height) {
    error = path + ": is " + std::to_string(img.width) + "x" + std::to_string(img.height) +
            ", must be " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  return true;
}

}  // namespace

bool LoadArtFolder(const IssueFolder& folder, ArtFolder& art, std::string& error) {
  for (const char* name : {"background.png", "intro_logo.png", "advert.png", "glyphs-5x5.txt",
                           "glyphs-6x6.txt", "balls.txt"}) {
    if (!folder.Find(std::string("art/") + name)) {
      error = (folder.dir / "art" / name).string() + ": is missing (every issue has its art)";
      return false;
    }
  }
  const std::string dir = (folder.dir / "art").string() + "/";
  // The chain stops at the first reader that returns false, so error keeps that file's message;
  // art may be partly filled by then.
  if (!LoadPicture(dir + "background.png", 320, 200, art.background, error) ||
      !LoadPicture(dir + "intro_logo.png", 210, 64, art.intro, error) ||
      !LoadPicture(dir + "advert.png", 320, 199, art.advert, error) ||
      !ReadGlyphs(dir + "glyphs-5x5.txt", 5, art.glyphs[0], error) ||
      !ReadGlyphs(dir + "glyphs-6x6.txt", 6, art.glyphs[1], error) ||
      !ReadBalls(dir + "balls.txt", art.balls, error)) {
    return false;
  }
  for (int s = 0; s < 2; ++s)
    for (int g = 0; g < 66; ++g)
      for (int r = 0; r < 8; ++r) art.glyph_table[s][g][r] = art.glyphs[s].rows[g][r];
  return true;
}

// The pixel pointers lead into this object's vectors, so a view must not outlive it or a reload.
ArtworkView ArtFolder::View() const {
  ArtworkView view;
  view.background = background.pixels.data();
  view.background_palette = background.palette.data();
  view.intro_logo = intro.pixels.data();
  view.intro_palette = intro.palette.data();
  view.advert = advert.pixels.data();
  view.advert_palette = advert.palette.data();
  view.ball_palette = balls.palette;
  view.glyphs = glyph_table;
  view.ball_sprites = balls.sprites;
  return view;
}
