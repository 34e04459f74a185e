// The bitmap font, graphic text, shaded lines and buttons.
#include <cstring>
#include <string>
#include <vector>

#include "pc/memory.h"
#include "vga/artwork.h"
#include "vga/button.h"
#include "vga/shaded_line.h"
#include "vga_fixture.h"

namespace {

using Text = VgaTest;

constexpr uint8_t kBlank = 7;  // a screen colour that no text uses

std::vector<uint8_t> Screen() {
  return {FrameBuffer(), FrameBuffer() + 64000};
}

// The glyph rows that the font must have (bit 7 the leftmost column).
TEST_F(Text, PrerenderedCellsFollowTheGlyphRows) {
  struct Case {
    char ch;
    int style;
    std::vector<uint8_t> rows;
  };
  const Case cases[] = {
      {' ', 1, {0x00, 0x00, 0x00, 0x00, 0x00}},
      {'A', 1, {0x20, 0x50, 0x88, 0xF8, 0x88}},
      {'M', 1, {0xF8, 0xA8, 0xA8, 0x88, 0x88}},
      {'0', 1, {0x70, 0x98, 0xA8, 0xC8, 0x70}},
      {'?', 1, {0x70, 0x88, 0x30, 0x00, 0x20}},
      {' ', 2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {'A', 2, {0x30, 0x48, 0x84, 0xFC, 0xFC, 0x84}},
      {'M', 2, {0xFC, 0xB4, 0xB4, 0x84, 0x84, 0x84}},
      {'0', 2, {0x78, 0x8C, 0x94, 0xA4, 0xFC, 0x78}},
      {'?', 2, {0x30, 0x48, 0x10, 0x20, 0x00, 0x20}},
  };
  const uint8_t shades[6] = {34, 33, 32, 33, 34, 34};
  for (const Case& c : cases) {
    const int g = c.ch - 31;
    const uint8_t* cell = &PrerenderedGlyphs[c.style - 1][(g - 1) * 64];
    for (int r = 1; r <= 8; ++r) {
      for (int col = 1; col <= 8; ++col) {
        const bool lit = r <= int(c.rows.size()) && (c.rows[r - 1] & (0x80 >> (col - 1)));
        const uint8_t expected = !lit ? 0 : c.style == 1 ? uint8_t(r) : shades[r - 1];
        EXPECT_EQ(cell[(r - 1) * 8 + (col - 1)], expected)
            << "'" << c.ch << "' style " << c.style << " row " << r << " column " << col;
      }
    }
  }
}

TEST_F(Text, PrerenderIgnoresOtherStyles) {
  std::memset(PrerenderedGlyphs, 9, sizeof PrerenderedGlyphs);
  for (int style : {0, 3, -1}) PrerenderFont(style);
  for (const auto& cells : PrerenderedGlyphs) {
    for (uint8_t b : cells) ASSERT_EQ(b, 9);
  }
}

TEST_F(Text, GlyphPixelsSitOnePixelRightAndBelow) {
  FillScreen(kBlank);
  DrawText(10, 20, "M");
  // M's first row is lit in columns 1..5: pixels 11..15 of row 21.
  for (int x = 10; x <= 16; ++x) {
    EXPECT_EQ(Pixel(x, 21), x >= 11 && x <= 15 ? 1 : kBlank) << x;
  }
  EXPECT_EQ(Pixel(11, 20), kBlank);
  EXPECT_EQ(Pixel(11, 25), 5);  // row 5 of colour 1
  EXPECT_EQ(Pixel(11, 26), kBlank);
}

TEST_F(Text, LowerCaseDrawsLikeUpperCase) {
  FillScreen(kBlank);
  DrawText(10, 10, "ab`_[");
  const std::vector<uint8_t> lower = Screen();
  FillScreen(kBlank);
  DrawText(10, 10, "AB`_[");
  EXPECT_EQ(lower, Screen());
}

// Where the first lit pixel of 'M' (row 1, column 1) lands, and in which
// colour, for texts that end in an M.
TEST_F(Text, EscapesAndCellPositions) {
  struct Case {
    std::string text;
    int x;  // of the M's first pixel on row y + 1, from x = 10, y = 40
    uint8_t colour;
    uint8_t colour_after;
  };
  const std::string ten(10, 'A');
  const Case cases[] = {
      {"M", 11, 1, 1},
      {"\xFA"
       "2M",
       11, 6, 2},
      {"\xFA"
       "9M",
       11, 41, 9},
      {"\xFA"
       "xM",
       11, 252, 0},                 // not a digit: colour 0
      {"{M", 17, 1, 1},             // no glyph: an empty cell
      {"\x7F\xC9\x01M", 29, 1, 1},  // nor for these
      {"\xFB"
       "2M",
       11, 34, 1},  // style 2, shaded whatever the colour
      {"\xFA"
       "3\xFB"
       "2M",
       11, 34, 3},
      {ten + "\xFB"
             "2M",
       81, 34, 1},  // the 11th cell at 10 * 7
      {"\xFB"
       "2A\xFB"
       "1M",
       17, 1, 1},  // back to style 1: the second cell at 6
      {"\xFB"
       "7M",
       11, 1, 1},  // no such style: style 1 stays
  };
  for (const Case& c : cases) {
    FillScreen(kBlank);
    CurrentTextColour = 1;
    DrawText(10, 40, c.text);
    EXPECT_EQ(Pixel(c.x, 41), c.colour) << c.text;
    EXPECT_EQ(Pixel(c.x - 1, 41), kBlank) << c.text;  // the gap before every cell
    EXPECT_EQ(CurrentTextColour, c.colour_after) << c.text;
  }
}

TEST_F(Text, ColourZeroWrapsRoundThePalette) {
  FillScreen(kBlank);
  DrawText(0, 0,
           "\xFA"
           "0M");
  const uint8_t rows[5] = {252, 253, 254, 255, 0};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Pixel(1, r), rows[r - 1]) << r;
}

TEST_F(Text, TextsThatDrawNothing) {
  const std::string cases[] = {"",
                               "\xFA"
                               "3\xFB"
                               "2",
                               "   ", "\xFA", "{|}~"};
  for (const std::string& text : cases) {
    FillScreen(kBlank);
    CurrentTextColour = 1;
    DrawText(10, 10, text);
    for (uint8_t b : Screen()) ASSERT_EQ(b, kBlank) << text;
  }
  EXPECT_EQ(CurrentTextColour, 1);
  DrawText(10, 10,
           "\xFA"
           "5\xFA"
           "3");
  EXPECT_EQ(CurrentTextColour, 3);
}

TEST_F(Text, AnEscapeAtTheEndEndsTheText) {
  FillScreen(kBlank);
  CurrentTextColour = 2;
  DrawText(0, 0, "M\xFA");
  EXPECT_EQ(CurrentTextColour, 2);
  EXPECT_EQ(Pixel(1, 1), 6);
}

TEST_F(Text, TheColourCarriesFromCallToCall) {
  FillScreen(kBlank);
  DrawButton(50, 50, "OK");
  DrawText(0, 0, "M");
  EXPECT_EQ(Pixel(1, 1), 16);  // grey after a button
  DrawText(0, 10,
           "\xFA"
           "1");
  DrawText(0, 20, "M");
  EXPECT_EQ(Pixel(1, 21), 1);  // green after a text that ended in colour 1
}

TEST_F(Text, ShadedLineRowColours) {
  struct Case {
    int style;
    std::string text;
    ShadeMode shade;
    std::vector<uint8_t> rows;
  };
  const Case cases[] = {
      {1, "M", ShadeMode::kMetallic, {27, 24, 21, 24, 27}},
      {2, "M", ShadeMode::kMetallic, {27, 24, 21, 24, 27, 30}},
      {1,
       "\xFB"
       "2M",
       ShadeMode::kMetallic,
       {27, 24, 21, 24, 27, 30}},
      {1, "M", ShadeMode::kRamp, {21, 22, 23, 24, 25}},
      {2, "m", ShadeMode::kRamp, {21, 22, 23, 24, 25, 26}},
  };
  for (const Case& c : cases) {
    FillScreen(kBlank);
    DrawShadedLine(30, 60, c.style, c.text, c.shade);
    for (int r = 1; r <= 8; ++r) {
      const uint8_t expected = r <= int(c.rows.size()) ? c.rows[r - 1] : kBlank;
      EXPECT_EQ(Pixel(31, 60 + r), expected) << c.text << " style " << c.style << " row " << r;
    }
    EXPECT_EQ(Pixel(30, 61), kBlank);
  }
}

TEST_F(Text, ShadedLineReadsOnlyALeadingStyleEscape) {
  FillScreen(kBlank);
  DrawShadedLine(0, 0, 1,
                 "\xFA"
                 "1M",
                 ShadeMode::kMetallic);
  // 0xFA and '1' are cells of their own: 0xFA has no glyph, '1' has one.
  EXPECT_EQ(Pixel(1, 1), kBlank);
  EXPECT_EQ(Pixel(13, 1), 27);  // the M in the third cell
  FillScreen(kBlank);
  DrawShadedLine(0, 0, 1, "\xFB", ShadeMode::kMetallic);
  DrawShadedLine(0, 0, 1, "", ShadeMode::kMetallic);
  for (uint8_t b : Screen()) ASSERT_EQ(b, kBlank);
}

TEST_F(Text, ShadedLineKeepsEachBufferRowToItself) {
  // 50 cells of style 2 run past the 320 columns of a buffer row.
  DrawShadedLine(0, 0, 2, std::string(50, 'M'), ShadeMode::kMetallic);
  const uint8_t second_row[6] = {24, 0, 24, 24, 0, 24};  // M's row 2: B4
  EXPECT_EQ(0, std::memcmp(&LineBuffer[320], second_row, 6));
}

TEST_F(Text, ButtonBevel) {
  struct Case {
    std::string caption;
    int width;  // 6 per character
  };
  const Case cases[] = {{"", 0}, {"OK", 12}, {"Page Down", 54}};
  const int x = 40, y = 100;
  for (const Case& c : cases) {
    FillScreen(kBlank);
    CurrentTextColour = 1;
    DrawButton(x, y, c.caption);
    const int right = x + c.width + 2;
    for (int py = y - 2; py <= y + 8; ++py) {
      for (int px = x - 3; px <= right + 1; ++px) {
        uint8_t expected = kBlank;
        if (px < x - 2 || px > right || py < y - 1 || py > y + 7) {
          expected = kBlank;
        } else if (py == y - 1) {
          expected = 32;  // top edge, both top corners included
        } else if (py == y + 7 || px == right) {
          expected = 34;  // bottom and right edges, the bottom-left corner
        } else if (px == x - 2) {
          expected = 32;  // left edge
        } else {
          expected = 33;  // the face, where the caption does not cover it
          const uint8_t v = Pixel(px, py);
          if (px > x && px < x + c.width && py > y && py <= y + 5 && v >= 16 && v <= 20) {
            expected = uint8_t(16 + (py - y - 1));
          }
        }
        ASSERT_EQ(Pixel(px, py), expected) << "'" << c.caption << "' at " << px << "," << py;
      }
    }
    EXPECT_EQ(CurrentTextColour, 4);
  }
  // The O of "OK" is drawn in grey inside the face.
  FillScreen(kBlank);
  DrawButton(x, y, "OK");
  int grey = 0;
  for (int py = y + 1; py <= y + 5; ++py) {
    for (int px = x + 1; px <= x + 5; ++px) grey += Pixel(px, py) == 16 + (py - y - 1);
  }
  EXPECT_GT(grey, 6);
}

TEST_F(Text, TextToNumber) {
  struct Case {
    std::string text;
    int32_t value;
  };
  const Case cases[] = {
      {"7", 7},
      {"0", 0},
      {"x", 0},
      {"", 0},
      {"  42", 42},
      {"4a", 0},
      {"-3", -3},
      {"+12", 12},
      {"-", 0},
      {"   ", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace

namespace {

// Text anywhere, even far off the screen, stays inside the frame buffer's
// segment: offsets wrap at 64 KiB as on the PC.
TEST_F(Text, DrawingAnywhereStaysInTheSegment) {
  uint8_t& before = pc::Mem(0x9FFF, 0x000F);
  uint8_t& after = pc::Mem(0xB000, 0x0000);
  before = after = 0x77;
  std::string every_byte;
  for (int b = 1; b < 256; ++b) every_byte += char(b);
  const int16_t positions[][2] = {
      {-32768, -32768}, {32767, 32767}, {319, 199}, {-1, -1}, {300, 0}, {0, 204}, {-20, 100},
  };
  for (const auto& p : positions) {
    DrawText(p[0], p[1], every_byte);
    DrawText(p[0], p[1],
             "\xFB"
             "2" +
                 every_byte);
    DrawShadedLine(p[0], p[1], 2, every_byte, ShadeMode::kMetallic);
    DrawShadedLine(p[0], p[1], 1, every_byte, ShadeMode::kRamp);
    DrawButton(p[0], p[1], every_byte);
  }
  EXPECT_EQ(before, 0x77);
  EXPECT_EQ(after, 0x77);
}

}  // namespace
