// The compiled art keeps its rules: index ranges, palettes, the font's
// telling rows and the balls' outline.
#include "vga/artwork.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/read_file.h"

namespace {

// An entry is three bytes, red, green and blue: entry 112 starts at byte 336.
const uint8_t* Entry(const uint8_t* palette, int index) {
  return palette + index * 3;
}

// Indices 1..129 belong to the fixed colours and the balls. A picture pixel there would take their
// colour and stay lit through FadeOutBackground, which leaves those entries alone.
TEST(Artwork, BackgroundUsesOnlyBlackAndItsOwnRange) {
  for (int i = 0; i < 64000; ++i) {
    const int v = BackgroundPicture[i];
    ASSERT_TRUE(v == 0 || v >= 130) << "pixel " << i % 320 << "," << i / 320 << " is " << v;
  }
}

// The DAC takes 6-bit components, and 63 is also the top level of the fades, which could never
// reach a larger value.
TEST(Artwork, PaletteComponentsAreSixBit) {
  const struct {
    const char* name;
    const uint8_t* bytes;
    int size;
  } palettes[] = {{"background", BackgroundPalette, 768},
                  {"intro", IntroPalette, 768},
                  {"advert", AdvertPalette, 768},
                  {"balls", BallPalette, 48}};
  for (const auto& p : palettes)
    for (int i = 0; i < p.size; ++i) ASSERT_LE(p.bytes[i], 63) << p.name << " byte " << i;
}

// The logo is 210 pixels wide and 64 rows high, 13440 bytes. Index 0 is its background; the rest
// must come from the two ramps whose colours the next test checks.
TEST(Artwork, IntroLogoUsesGreysAndBlues) {
  for (int i = 0; i < 13440; ++i) {
    const int v = IntroLogo[i];
    ASSERT_TRUE(v == 0 || (v >= 112 && v <= 125) || (v >= 144 && v <= 159))
        << "pixel " << i % 210 << "," << i / 210 << " is " << v;
  }
}

TEST(Artwork, IntroPaletteRamps) {
  for (int i = 0; i < 100; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(Entry(IntroPalette, i)[k], 0) << "entry " << i;
  // Greys 112..125 from white down to 36, blues 144..159 from 63 down to black.
  EXPECT_EQ(Entry(IntroPalette, 112)[0], 63);
  EXPECT_EQ(Entry(IntroPalette, 125)[0], 36);
  for (int i = 112; i <= 125; ++i) {
    const uint8_t* p = Entry(IntroPalette, i);
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "entry " << i << " is not grey";
    if (i > 112) {
      // Strictly less, so no two neighbouring greys are equal: the 13 steps from 112 to 125 share
      // a drop of 63 - 36 = 27.
      EXPECT_LT(p[0], Entry(IntroPalette, i - 1)[0]) << "entry " << i;
    }
  }
  EXPECT_EQ(Entry(IntroPalette, 144)[2], 63);
  EXPECT_EQ(Entry(IntroPalette, 159)[2], 0);
  for (int i = 144; i <= 159; ++i) {
    const uint8_t* p = Entry(IntroPalette, i);
    EXPECT_TRUE(p[0] == 0 && p[1] == 0) << "entry " << i << " is not blue";
    if (i > 144) {
      // The blues also fall at every step, 15 steps from 63 to 0.
      EXPECT_LT(p[2], Entry(IntroPalette, i - 1)[2]) << "entry " << i;
    }
  }
}

// Compares whole glyphs bit by bit for a few characters. A row is one byte with its leftmost pixel
// in bit 7, so 0x20, the top of the small 'A', lights column 3 alone.
TEST(Artwork, FontTellingRows) {
  const struct {
    char ch;
    std::vector<int> style1, style2;
  } cases[] = {
      {' ', {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {'A', {0x20, 0x50, 0x88, 0xF8, 0x88}, {0x30, 0x48, 0x84, 0xFC, 0xFC, 0x84}},
      {'M', {0xF8, 0xA8, 0xA8, 0x88, 0x88}, {0xFC, 0xB4, 0xB4, 0x84, 0x84, 0x84}},
      {'0', {0x70, 0x98, 0xA8, 0xC8, 0x70}, {0x78, 0x8C, 0x94, 0xA4, 0xFC, 0x78}},
      {'?', {0x70, 0x88, 0x30, 0x00, 0x20}, {0x30, 0x48, 0x10, 0x20, 0x00, 0x20}},
  };
  for (const auto& c : cases) {
    // Glyph numbers start at 1 for the space, code 32, so 'A', code 65, is glyph 34.
    const int g = c.ch - 31;
    // The mask keeps the five columns of this style; 0xFC below keeps six. Bits to the right of
    // the cell are not compared.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(GlyphTable[0][g][r] & 0xF8, c.style1[r]) << c.ch << r;
    for (int r = 0; r < 6; ++r) EXPECT_EQ(GlyphTable[1][g][r] & 0xFC, c.style2[r]) << c.ch << r;
  }
}

TEST(Artwork, EveryCharacterButSpaceHasPixels) {
  for (int style = 0; style < 2; ++style)
    for (int g = 2; g <= 65; ++g) {
      const int h = style == 0 ? 5 : 6;
      const uint8_t columns = style == 0 ? 0xF8 : 0xFC;
      int lit = 0;
      // ORs the rows together, so one lit pixel anywhere inside the cell is enough.
      for (int r = 0; r < h; ++r) lit |= GlyphTable[style][g][r] & columns;
      EXPECT_NE(lit, 0) << "style " << style + 1 << " '" << char(g + 31) << "'";
    }
}

TEST(Artwork, BallPaletteIsExact) {
  // Sixteen entries, loaded at 101..116: five blues, then white at 106 for the letters, five reds
  // from 107 and five greens from 112. Each ramp climbs 33, 43, 48, 56, 63.
  const uint8_t expected[48] = {0,  0,  33, 0, 0, 43, 0, 0, 48, 0, 0, 56, 0, 0, 63, 63,
                                63, 63, 33, 0, 0, 43, 0, 0, 48, 0, 0, 56, 0, 0, 63, 0,
                                0,  0,  33, 0, 0, 43, 0, 0, 48, 0, 0, 56, 0, 0, 63, 0};
  for (int i = 0; i < 48; ++i) EXPECT_EQ(BallPalette[i], expected[i]) << "byte " << i;
}

TEST(Artwork, BallsHaveTheOutlineRampsAndLetter) {
  // The first and last lit column of each of the 13 rows, counted from 1. The top row, {6, 9}, has
  // four lit pixels in the middle of its 14.
  const int lit[13][2] = {{6, 9},  {4, 11}, {3, 12}, {2, 13}, {2, 13}, {1, 14}, {1, 14},
                          {1, 14}, {2, 13}, {2, 13}, {3, 12}, {4, 11}, {6, 9}};
  // The first index of each ball's five-step ramp; index 106 between the first two is shared by
  // all three letters.
  const int ramp[3] = {101, 107, 112};
  for (int n = 0; n < 3; ++n) {
    int letter = 0;
    for (int r = 0; r < 13; ++r)
      for (int c = 1; c <= 14; ++c) {
        const int v = BallSprites[n][r * 14 + c - 1];
        const bool inside = c >= lit[r][0] && c <= lit[r][1];
        if (!inside) {
          EXPECT_EQ(v, 0) << "ball " << n + 1 << " row " << r + 1 << " column " << c;
          continue;
        }
        // Adds 1 for each letter pixel, as the comparison gives 0 or 1.
        letter += v == 106;
        EXPECT_TRUE(v == 106 || (v >= ramp[n] && v < ramp[n] + 5))
            << "ball " << n + 1 << " row " << r + 1 << " column " << c << " is " << v;
      }
    EXPECT_GT(letter, 8) << "ball " << n + 1;
    // The rim is the darkest step; the ring next to the letter the brightest.
    for (int r = 0; r < 13; ++r) {
      EXPECT_EQ(BallSprites[n][r * 14 + lit[r][0] - 1], ramp[n])
          << "ball " << n + 1 << " row " << r + 1;
      EXPECT_EQ(BallSprites[n][r * 14 + lit[r][1] - 1], ramp[n])
          << "ball " << n + 1 << " row " << r + 1;
    }
  }
}

TEST(Artwork, AdvertPictureIsFullRowsOfIndicesBelow255) {
  const char* dir = std::getenv("VOK_BINARY_DIR");
  // Stops here when the variable is unset, since a std::string cannot be built from a null
  // pointer.
  ASSERT_NE(dir, nullptr);
  std::vector<char> bytes;
  host::ReadFile(std::string(dir) + "/assets/advert_picture.bin", bytes);
  // 63680 bytes are 199 full rows of 320, one row fewer than the screen has.
  ASSERT_EQ(bytes.size(), 63680u);
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_NE(uint8_t(bytes[i]), 255) << "pixel " << i % 320 << "," << i / 320;
}

}  // namespace
