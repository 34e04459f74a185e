// art_preview: writes pictures of the compiled art for looking at, each
// scaled up 3x.
//
//   art_preview <advert_picture.bin> <out dir>
//
// background.png, menu.png (the background with the menu's fixed colours,
// the menu text area and its quiet margin dotted, a button and the balls,
// the way the menu screen puts them together), intro.png (the logo as the intro shows
// it), advert.png, font.png (both styles in every text colour) and
// balls.png.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "art_io.h"
#include "vga/artwork.h"
#include "vga/menu_text_area.h"

namespace {

constexpr int kScale = 3;

// A canvas of palette indices. Put drops points outside it, so callers may draw over the edges.
// Whoever changes width or height must also reassign pixels, since Put and Write compute offsets
// from the current size.
struct Screen {
  int width = 320, height = 200;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 0);
  uint8_t palette[768] = {};
  void Put(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y * width + x)] = v;
  }
};

void SetColour(Screen& s, int i, int r, int g, int b) {
  s.palette[i * 3] = uint8_t(r);
  s.palette[i * 3 + 1] = uint8_t(g);
  s.palette[i * 3 + 2] = uint8_t(b);
}

// The menu screen's fixed colours over the background palette.
void LoadMenuColours(Screen& s) {
  // Only entries 130..255 come from the background; the ones below are set by the lines that
  // follow or stay black.
  std::memcpy(s.palette + 130 * 3, BackgroundPalette + 130 * 3, 126 * 3);
  // A blue ramp, from 3 at entry 50 to 53 at entry 100.
  for (int i = 50; i <= 100; ++i) SetColour(s, i, 0, 0, i - 47);
  // 48 bytes are 16 colours, entries 101..116.
  std::memcpy(s.palette + 101 * 3, BallPalette, 48);
  SetColour(s, 31, 50, 50, 50);
  SetColour(s, 32, 63, 63, 63);
  SetColour(s, 33, 48, 48, 48);
  SetColour(s, 34, 33, 33, 33);
  // Entries 21..30 fall from red 63 to red 18 in steps of 5.
  for (int i = 1; i <= 10; ++i) SetColour(s, 20 + i, 68 - 5 * i, 0, 0);
  // Four text colours of five shades each, one shade per glyph row: green in 1..5, red in 6..10,
  // blue in 11..15 and grey in 16..20. Bright components go 63, 55, 47, 39, 31 and the greys 35
  // down to 19.
  for (int i = 1; i <= 5; ++i) {
    const int v = 63 - 8 * (i - 1), grey = 35 - 4 * (i - 1);
    SetColour(s, i, 0, v, 0);
    SetColour(s, 5 + i, v, 0, 0);
    SetColour(s, 10 + i, 0, 0, v);
    SetColour(s, 15 + i, grey, grey, grey);
  }
}

// Text of one style; colour(row) gives the index of a lit pixel of a
// glyph row.
template <typename RowColour>
void DrawString(Screen& s, int x, int y, int style, const std::string& text, RowColour colour) {
  const int size = style == 1 ? 5 : 6;
  for (size_t i = 0; i < text.size(); ++i) {
    int code = static_cast<unsigned char>(text[i]);
    // Lower case shares the capitals' glyphs: 'a' (97) becomes 65.
    if (code >= 'a' && code <= 'z') code -= 32;
    // A character without a glyph still takes up its cell, because the position below comes from i
    // and not from a count of drawn glyphs.
    if (code < 32 || code > 96) continue;
    // Rows and columns count from 1, which leaves one empty pixel above and to the left of each
    // glyph. In style 1 the cells are 6 apart, so the third one starts at x + 12 and its first
    // column is x + 13.
    for (int r = 1; r <= size; ++r)
      for (int c = 1; c <= size; ++c)
        if (GlyphTable[style - 1][code - 31][r - 1] & (0x80 >> (c - 1)))
          s.Put(x + int(i) * (size + 1) + c, y + r, colour(r));
  }
}

// Darkest in the middle row: rows 1 to 6 give 27, 24, 21, 24, 27, 30, all within the red ramp
// 21..30.
int MetallicRed(int r) {
  return r <= 3 ? 30 - 3 * r : 3 * r + 12;
}

void DrawBall(Screen& s, int n, int x, int y) {
  // Index 0 is transparent here, so the background shows round the ball.
  for (int r = 0; r < 13; ++r)
    for (int c = 0; c < 14; ++c)
      if (BallSprites[n][r * 14 + c]) s.Put(x + c, y + r, BallSprites[n][r * 14 + c]);
}

bool Write(const std::string& path, const Screen& s) {
  std::vector<uint8_t> rgb(size_t(s.width * s.height * kScale * kScale * 3), 0);
  for (int y = 0; y < s.height * kScale; ++y)
    for (int x = 0; x < s.width * kScale; ++x) {
      // Dividing by kScale repeats each source pixel in a 3x3 block: output columns 0..2 all read
      // source column 0.
      const uint8_t v = s.pixels[size_t((y / kScale) * s.width + x / kScale)];
      for (int k = 0; k < 3; ++k)
        rgb[size_t((y * s.width * kScale + x) * 3 + k)] = Vga6To8(s.palette[v * 3 + k]);
    }
  std::string error;
  if (!WriteRgbPng(path, s.width * kScale, s.height * kScale, rgb, error)) {
    std::fprintf(stderr, "art_preview: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Palette entries below 130 stay black here; Menu fills them in afterwards.
Screen Background() {
  Screen s;
  std::memcpy(s.pixels.data(), BackgroundPicture, 64000);
  std::memcpy(s.palette + 130 * 3, BackgroundPalette + 130 * 3, 126 * 3);
  return s;
}

// Later drawing covers earlier drawing, so the button's face goes down before its caption, and the
// balls come last.
Screen Menu() {
  Screen s = Background();
  LoadMenuColours(s);
  // Where the menu's texts may stand, and the margin the picture keeps
  // quiet around them, dotted in the bevel's shadow grey.
  const int x0 = MenuTextArea.left - MenuTextMargin, x1 = MenuTextArea.right + MenuTextMargin;
  const int y0 = MenuTextArea.top - MenuTextMargin, y1 = MenuTextArea.bottom + MenuTextMargin;
  for (int x = x0; x <= x1; x += 2) {
    s.Put(x, y0, 34);
    s.Put(x, y1, 34);
  }
  for (int y = y0; y <= y1; y += 2) {
    s.Put(x0, y, 34);
    s.Put(x1, y, 34);
  }
  DrawString(s, MenuTextArea.left, MenuTextArea.top, 1, "The menu text area", MetallicRed);
  // The Quit button as the menu draws it.
  const int x = 10, y = 190, a = 24;
  for (int r = y - 1; r <= y + 6; ++r) s.Put(x - 2, r, 32);
  s.Put(x - 2, y + 7, 34);
  for (int c = x - 1; c <= x + a + 1; ++c) {
    s.Put(c, y - 1, 32);
    for (int r = y; r <= y + 6; ++r) s.Put(c, r, 33);
    s.Put(c, y + 7, 34);
  }
  s.Put(x + a + 2, y - 1, 32);
  for (int r = y; r <= y + 7; ++r) s.Put(x + a + 2, r, 34);
  DrawString(s, x, y, 1, "Quit", [](int r) { return 15 + r; });
  DrawBall(s, 0, 60, 150);
  DrawBall(s, 1, 150, 95);
  DrawBall(s, 2, 250, 170);
  return s;
}

Screen Intro() {
  Screen s;
  std::memcpy(s.palette, IntroPalette, 768);
  // Only logo rows 1..62 of the 64 are copied. They land on screen rows 19..80, columns 65..274.
  for (int r = 1; r <= 62; ++r)
    std::memcpy(&s.pixels[size_t((r + 18) * 320 + 65)], IntroLogo + r * 210, 210);
  return s;
}

Screen Font() {
  Screen s;
  // Set the size first, then reassign pixels to match; drawing before that would use the old
  // buffer.
  s.width = 8 * 33 + 8;
  s.height = 6 * 2 * 9 + 8 * 2 + 4;
  s.pixels.assign(size_t(s.width * s.height), 0);
  LoadMenuColours(s);
  SetColour(s, 0, 8, 8, 12);
  int y = 2;
  // Each colour takes two lines, glyphs 1..33 and then 34..65, since all 65 do not fit in one line
  // of 33. Glyph g is character g + 31, so the second line starts at 'A'. Colour 6 uses entries
  // 26..30, the darker half of the red ramp.
  for (int colour = 1; colour <= 6; ++colour)
    for (int half = 0; half < 2; ++half, y += 7) {
      std::string line;
      for (int g = 1 + half * 33; g <= 33 + half * 33 && g <= 65; ++g) line += char(g + 31);
      DrawString(s, 2, y, 1, line, [colour](int r) { return r + 5 * (colour - 1); });
    }
  y += 4;
  for (int half = 0; half < 2; ++half, y += 8) {
    std::string line;
    for (int g = 1 + half * 33; g <= 33 + half * 33 && g <= 65; ++g) line += char(g + 31);
    // One bevel colour per row of style 2, brightest in row 3.
    static const int kBevel[6] = {34, 33, 32, 33, 34, 34};
    DrawString(s, 2, y, 2, line, [](int r) { return kBevel[r - 1]; });
  }
  return s;
}

Screen Balls() {
  Screen s;
  s.width = 3 * 18 + 4;
  s.height = 17;
  s.pixels.assign(size_t(s.width * s.height), 0);
  LoadMenuColours(s);
  SetColour(s, 0, 10, 10, 14);
  // The balls are 14 wide and start 18 apart, at 4, 22 and 40, which leaves gaps of 4.
  for (int n = 0; n < 3; ++n) DrawBall(s, n, 4 + n * 18, 2);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_preview <advert_picture.bin> <out dir>\n");
    return 1;
  }
  const std::string dir = std::string(argv[2]) + "/";
  Screen advert;
  advert.height = 200;
  std::ifstream in(argv[1], std::ios::binary);
  // 63680 bytes are 199 rows of 320. The canvas has 200 rows, so the last one keeps index 0.
  in.read(reinterpret_cast<char*>(advert.pixels.data()), 63680);
  if (in.gcount() != 63680) {
    std::fprintf(stderr, "art_preview: %s: needs 63680 bytes\n", argv[1]);
    return 1;
  }
  std::memcpy(advert.palette, AdvertPalette, 768);
  // The chain stops at the first picture that cannot be written, and the later ones are then not
  // attempted.
  const bool ok = Write(dir + "background.png", Background()) && Write(dir + "menu.png", Menu()) &&
                  Write(dir + "intro.png", Intro()) && Write(dir + "advert.png", advert) &&
                  Write(dir + "font.png", Font()) && Write(dir + "balls.png", Balls());
  return ok ? 0 : 1;
}
