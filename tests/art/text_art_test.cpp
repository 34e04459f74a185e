// Reading the font and ball text art, and refusing damaged files.
#include "text_art.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "host/read_file.h"

namespace {

std::string ArtDir() {
  // Without VOK_SOURCE_DIR the path is relative to the working directory, so the tests must then
  // run from the source root.
  const char* dir = std::getenv("VOK_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/assets/art/";
}

std::string Slurp(const std::string& path) {
  std::string text;
  host::ReadFile(path, text);
  return text;
}

// Writes text to a scratch file in the test's directory and returns its path.
std::string Scratch(const std::string& name, const std::string& text) {
  std::ofstream(name) << text;
  return name;
}

// Changes the first occurrence only. A missing pattern is a failure, since the damaged text would
// otherwise equal the original. The ASSERT leaves just this helper; the calling test goes on.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(TextArt, ReadsTheFontWithBitSevenLeftmost) {
  GlyphRows glyphs;
  std::string error;
  ASSERT_TRUE(ReadGlyphs(ArtDir() + "glyphs-5x5.txt", 5, glyphs, error)) << error;
  // Rows are indexed by character code minus 31, so 'A' (65) is entry 34. The five pixels fill the
  // byte from bit 7 down: ..#.. is 00100000, or 0x20, and the three low bits stay clear.
  EXPECT_EQ(glyphs.rows['A' - 31][0], 0x20);  // ..#..
  EXPECT_EQ(glyphs.rows['A' - 31][3], 0xF8);  // #####
  EXPECT_EQ(glyphs.rows[0][0], 0);
}

TEST(TextArt, RefusesDamagedFonts) {
  const std::string font = Slurp(ArtDir() + "glyphs-6x6.txt");
  const struct {
    const char* what;
    std::string from, to, message;
  } cases[] = {
      {"missing glyph", "[B]\n", "[C]\n", "expected [B]"},
      {"short row", "[A]\n..##..\n", "[A]\n..##.\n", "glyph [A] row 1 needs 6"},
      {"stray character", "[A]\n..##..\n", "[A]\n..#x..\n", "glyph [A] row 1 needs 6"},
      {"text after the end", "\n[`]\n", "\n[`]\n", ""},
  };
  for (const auto& c : cases) {
    std::string text = font;
    Replace(text, c.from, c.to);
    // An empty message marks the trailing-text case: its replacement changes nothing and merely
    // proves that the last glyph is there, and the damage is this added line.
    if (c.message.empty()) text += "extra\n";
    GlyphRows glyphs;
    std::string error;
    EXPECT_FALSE(ReadGlyphs(Scratch("font.txt", text), 6, glyphs, error)) << c.what;
    EXPECT_NE(error.find(c.message.empty() ? "text after the last glyph" : c.message),
              std::string::npos)
        << c.what << ": " << error;
  }
}

TEST(TextArt, BallsRoundTrip) {
  BallArt balls;
  std::string error;
  ASSERT_TRUE(ReadBalls(ArtDir() + "balls.txt", balls, error)) << error;
  // Written to the working directory, so the art in the source tree stays as it is.
  ASSERT_TRUE(WriteBalls("balls.txt", balls, error)) << error;
  BallArt again;
  ASSERT_TRUE(ReadBalls("balls.txt", again, error)) << error;
  EXPECT_EQ(0, std::memcmp(&balls, &again, sizeof balls));
  // Pixels are stored row by row, 14 to a row, so 7 * 14 = 98 is the first pixel of the eighth
  // row.
  EXPECT_EQ(balls.sprites[1][7 * 14], 107);  // row 8 column 1: the red rim
}

TEST(TextArt, RefusesDamagedBalls) {
  const std::string art = Slurp(ArtDir() + "balls.txt");
  const struct {
    const char* what;
    std::string from, to, message;
  } cases[] = {
      {"unknown character", "[ball 2]\n.....1111.....", "[ball 2]\n.....1x11.....",
       "sprite characters"},
      {"palette out of range", "palette 104 0 0 56", "palette 104 0 0 64", "0..63"},
      {"palette line missing", "palette 104 0 0 56\n", "", "no palette line for entry 104"},
      {"ball missing", "[ball 3]", "[ball 4]", "expected"},
  };
  for (const auto& c : cases) {
    // Each case damages its own fresh copy, so one case's change can't hide another's error.
    std::string text = art;
    Replace(text, c.from, c.to);
    BallArt balls;
    std::string error;
    EXPECT_FALSE(ReadBalls(Scratch("balls_damaged.txt", text), balls, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
