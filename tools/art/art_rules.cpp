/*
 * Checks a set of artwork against fixed rules on palette indices, colour ramps, glyph rows, ball
 * shapes and the darkness behind the menu text. CheckArtwork runs the checks in turn and passes
 * one Checker through them, which gathers the messages; a failed check does not keep the later
 * ones from running. Most checks stop at their first fault, so one bad picture does not flood the
 * list. An empty result means that these rules hold. The view's pointers must lead to buffers of
 * the full sizes, as no lengths are passed.
 */
#include "art_rules.h"

#include <algorithm>
#include <cstdio>

#include "vga/menu_text_area.h"

// First and last lit column of each of the 13 ball rows, counted from 1 and both included: the top
// row lights columns 6..9, the middle rows 1..14.
const int kBallOutline[13][2] = {{6, 9},  {4, 11}, {3, 12}, {2, 13}, {2, 13}, {1, 14}, {1, 14},
                                 {1, 14}, {2, 13}, {2, 13}, {3, 12}, {4, 11}, {6, 9}};

// Sixteen colours for entries 101..116: blue rising in 101..105, white at 106, red rising in
// 107..111 and green rising in 112..116. The ramp starts in CheckBalls depend on this layout.
const uint8_t kBallPalette[48] = {0,  0,  33, 0, 0, 43, 0, 0, 48, 0, 0, 56, 0, 0, 63, 63,
                                  63, 63, 33, 0, 0, 43, 0, 0, 48, 0, 0, 56, 0, 0, 63, 0,
                                  0,  0,  33, 0, 0, 43, 0, 0, 48, 0, 0, 56, 0, 0, 63, 0};

namespace {

// Rows that pin the font's look: space, A, M, 0 and ? in both styles.
struct TellingGlyph {
  char ch;
  uint8_t style1[5];
  uint8_t style2[6];
};
const TellingGlyph kTellingGlyphs[] = {
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'A', {0x20, 0x50, 0x88, 0xF8, 0x88}, {0x30, 0x48, 0x84, 0xFC, 0xFC, 0x84}},
    {'M', {0xF8, 0xA8, 0xA8, 0x88, 0x88}, {0xFC, 0xB4, 0xB4, 0x84, 0x84, 0x84}},
    {'0', {0x70, 0x98, 0xA8, 0xC8, 0x70}, {0x78, 0x8C, 0x94, 0xA4, 0xFC, 0x78}},
    {'?', {0x70, 0x88, 0x30, 0x00, 0x20}, {0x30, 0x48, 0x10, 0x20, 0x00, 0x20}},
};

struct Checker {
  std::vector<std::string> failures;
  void Fail(const std::string& what) { failures.push_back(what); }
};

std::string Rgb(const uint8_t* p) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", p[0], p[1], p[2]);
  return text;
}

// Reports only the first component above 63; i / 3 turns the byte position into the palette entry.
void CheckPaletteRange(Checker& check, const char* name, const uint8_t* palette) {
  for (int i = 0; i < 768; ++i) {
    if (palette[i] > 63) {
      check.Fail(std::string(name) + ": entry " + std::to_string(i / 3) + " has component " +
                 std::to_string(palette[i]) + " above 63");
      return;
    }
  }
}

// The first pixel outside the allowed index set, reported once.
template <typename Allowed>
void CheckPixels(Checker& check, const char* name, const uint8_t* pixels, int width, int height,
                 Allowed allowed, const char* rule) {
  // Pixels run row by row, so in a picture 320 wide position 650 is reported as (10,2).
  for (int i = 0; i < width * height; ++i) {
    if (!allowed(pixels[i])) {
      check.Fail(std::string(name) + ": pixel (" + std::to_string(i % width) + "," +
                 std::to_string(i / width) + ") has index " + std::to_string(pixels[i]) +
                 "; allowed are " + rule);
      return;
    }
  }
}

// Entries first..last strictly falling from `top` to `bottom` in the
// components that mask selects, the others 0 (mask bit 0 red, 1 green,
// 2 blue).
void CheckRamp(Checker& check, const char* name, const uint8_t* palette, int first, int last,
               int mask, int top, int bottom) {
  const std::string what =
      std::string(name) + ": entries " + std::to_string(first) + ".." + std::to_string(last) + " ";
  // One above the largest 6-bit value, so that the first entry always passes the falling test
  // unless it is itself out of range.
  int previous = 64;
  for (int i = first; i <= last; ++i) {
    const uint8_t* p = palette + i * 3;
    // The level is read from the lowest component in the mask, and the loop below holds the others
    // to it. Mask 7 reads red and demands equal green and blue, a grey; mask 4 reads blue and
    // demands that red and green be 0.
    const int level = p[(mask & 1) ? 0 : (mask & 2) ? 1 : 2];
    for (int k = 0; k < 3; ++k) {
      const int expected = (mask >> k) & 1 ? level : 0;
      if (p[k] != expected) {
        check.Fail(what + "must be a plain ramp; entry " + std::to_string(i) + " is " + Rgb(p));
        return;
      }
    }
    // Equal neighbours fail too, so no two entries of a ramp share a shade.
    if (level >= previous) {
      check.Fail(what + "must fall step by step; entry " + std::to_string(i) + " is " + Rgb(p));
      return;
    }
    previous = level;
  }
  // After the loop previous holds the last entry's level, so both ends can be compared here. A
  // ramp that falls correctly but starts at 62 instead of 63 is caught only at this point.
  const int first_level = palette[first * 3 + ((mask & 1) ? 0 : (mask & 2) ? 1 : 2)];
  if (first_level != top || previous != bottom) {
    check.Fail(what + "must run from " + std::to_string(top) + " down to " +
               std::to_string(bottom));
  }
}

void CheckGlyphs(Checker& check, const uint8_t (*glyphs)[66][8]) {
  for (const TellingGlyph& t : kTellingGlyphs) {
    // Slot 1 belongs to the space, so 'A' (65) is in slot 34.
    const int g = t.ch - 31;
    for (int style = 1; style <= 2; ++style) {
      const int h = style == 1 ? 5 : 6;
      // Only the columns a style draws are compared, the leftmost five or six bits; stray bits to
      // their right are ignored.
      const uint8_t mask = style == 1 ? 0xF8 : 0xFC;
      const uint8_t* expected = style == 1 ? t.style1 : t.style2;
      for (int r = 0; r < h; ++r) {
        const int got = glyphs[style - 1][g][r] & mask;
        // Unlike the pixel checks, this one reports each wrong row, which shows the whole damage
        // to a glyph.
        if (got != expected[r]) {
          char text[96];
          std::snprintf(text, sizeof text, "GlyphTable: style %d '%c' row %d is %02X, must be %02X",
                        style, t.ch, r + 1, got, expected[r]);
          check.Fail(text);
        }
      }
    }
  }
}

void CheckBalls(Checker& check, const uint8_t (*sprites)[182], const uint8_t* palette) {
  // The palette is compared byte by byte, but the message gives the whole colour: a fault in byte
  // 16 belongs to colour 5, entry 106. The break ends only this comparison, and the sprites are
  // still checked.
  for (int i = 0; i < 48; ++i) {
    if (palette[i] != kBallPalette[i]) {
      check.Fail("BallPalette: entry " + std::to_string(101 + i / 3) + " is " +
                 Rgb(palette + i / 3 * 3) + ", must be " + Rgb(kBallPalette + i / 3 * 3));
      break;
    }
  }
  // Each ball has its own five shades, blue, red and green in turn; 106 is common to all three and
  // marks the letter.
  const int ramp_start[3] = {101, 107, 112};
  for (int n = 0; n < 3; ++n) {
    const std::string name = "BallSprites: ball " + std::to_string(n + 1);
    bool has_letter = false;
    // Looked for over the whole sprite, apart from the shape check, because a ball of plain shades
    // would pass that check without any letter.
    for (uint8_t v : sprites[n]) has_letter |= v == 106;
    bool reported = false;  // the first wrong pixel of each ball
    for (int r = 0; r < 13 && !reported; ++r) {
      for (int c = 1; c <= 14 && !reported; ++c) {
        const int v = sprites[n][r * 14 + c - 1];
        const bool inside = c >= kBallOutline[r][0] && c <= kBallOutline[r][1];
        const bool ramp = v >= ramp_start[n] && v < ramp_start[n] + 5;
        // Two faults in one test: a pixel lit outside the outline or dark inside it, and a lit
        // pixel in a foreign colour. Ball 2 may use 107..111 and 106, so a 112 fails even inside
        // the outline.
        if (inside != (v != 0) || (v != 0 && !ramp && v != 106)) {
          check.Fail(name + " row " + std::to_string(r + 1) + " column " + std::to_string(c) +
                     " has index " + std::to_string(v) + "; the outline lights columns " +
                     std::to_string(kBallOutline[r][0]) + ".." +
                     std::to_string(kBallOutline[r][1]) + " in " + std::to_string(ramp_start[n]) +
                     ".." + std::to_string(ramp_start[n] + 4) + " or 106");
          reported = true;
        }
      }
    }
    if (!has_letter) check.Fail(name + " has no letter in 106");
  }
}

// The menu text area and its margin: dark, and without a speck brighter
// than a dim star; the first offending pixel is reported.
void CheckMenuTextArea(Checker& check, const uint8_t* pixels, const uint8_t* palette) {
  // The margin may reach past the screen, so the area is cut to columns 0..319 and rows 0..199
  // before any pixel is read.
  const int x0 = std::max(0, MenuTextArea.left - MenuTextMargin);
  const int y0 = std::max(0, MenuTextArea.top - MenuTextMargin);
  const int x1 = std::min(319, MenuTextArea.right + MenuTextMargin);
  const int y1 = std::min(199, MenuTextArea.bottom + MenuTextMargin);
  const auto level = [&](int x, int y) {
    const uint8_t* p = palette + pixels[y * 320 + x] * 3;
    // Brightness is the largest component, not a sum, so a pure blue of 20 counts as much as a
    // grey of 20.
    return int(std::max({p[0], p[1], p[2]}));
  };
  const std::string area = "the menu text area (" + std::to_string(x0) + "," + std::to_string(y0) +
                           ".." + std::to_string(x1) + "," + std::to_string(y1) + ")";
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const std::string where = "BackgroundPicture: pixel (" + std::to_string(x) + "," +
                                std::to_string(y) + ") in " + area + " is ";
      const int v = level(x, y);
      if (v > MenuAreaMaxLevel) {
        check.Fail(where + Rgb(palette + pixels[y * 320 + x] * 3) + ", brighter than " +
                   std::to_string(MenuAreaMaxLevel));
        return;
      }
      int sum = 0, count = 0;
      for (const auto& [dx, dy] :
           {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        const int nx = x + dx, ny = y + dy;
        // Neighbours off the screen are left out, which leaves a corner pixel with two. Those
        // outside the text area but still on the screen do count.
        if (nx < 0 || ny < 0 || nx > 319 || ny > 199) continue;
        sum += level(nx, ny);
        ++count;
      }
      // Both sides are multiplied by count so that no fraction is lost. With v = 10 and neighbours
      // adding up to 11 over 4, the excess is 7.25, tested as 29 against four times the limit. The
      // message rounds the average down to 2.
      if (v * count - sum > MenuAreaMaxSpeck * count) {
        check.Fail(where + "a speck " + std::to_string(v) + " over its neighbours' " +
                   std::to_string(sum / count) + "; at most " + std::to_string(MenuAreaMaxSpeck) +
                   " above them");
        return;
      }
    }
  }
}

}  // namespace

// The failures come back in the order of the checks below, background first and balls last.
std::vector<std::string> CheckArtwork(const ArtworkView& art) {
  Checker check;
  CheckPixels(
      check, "BackgroundPicture", art.background, 320, 200,
      [](uint8_t v) { return v == 0 || v >= 130; }, "0 and 130..255");
  CheckPaletteRange(check, "BackgroundPalette", art.background_palette);
  CheckMenuTextArea(check, art.background, art.background_palette);

  CheckPixels(
      check, "IntroLogo", art.intro_logo, 210, 64,
      [](uint8_t v) { return v == 0 || (v >= 112 && v <= 125) || (v >= 144 && v <= 159); },
      "0, 112..125 and 144..159");
  CheckPaletteRange(check, "IntroPalette", art.intro_palette);
  // This loop tests only entries 0..99; the two ramps the logo draws with have their own checks
  // below.
  for (int i = 0; i < 100; ++i) {
    const uint8_t* p = art.intro_palette + i * 3;
    if (p[0] || p[1] || p[2]) {
      check.Fail("IntroPalette: entries 0..99 must be black; entry " + std::to_string(i) + " is " +
                 Rgb(p));
      break;
    }
  }
  // Mask 7 asks for a grey ramp, 14 entries from 63 down to 36.
  CheckRamp(check, "IntroPalette", art.intro_palette, 112, 125, 7, 63, 36);
  // Mask 4 asks for a pure blue ramp, 16 entries from 63 down to black.
  CheckRamp(check, "IntroPalette", art.intro_palette, 144, 159, 4, 63, 0);

  // The advert may use any index except 255, and has 199 rows where the background has 200.
  CheckPixels(
      check, "Advert picture", art.advert, 320, 199, [](uint8_t v) { return v != 255; }, "0..254");
  CheckPaletteRange(check, "AdvertPalette", art.advert_palette);

  CheckGlyphs(check, art.glyphs);
  CheckBalls(check, art.ball_sprites, art.ball_palette);
  return check.failures;
}
