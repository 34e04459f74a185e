// The bulletin-board screen through the escape interpreter on the text
// console: after its 61 lines have scrolled by, the whole advert stands on
// the 25 rows, with nothing scrolled off or pushed down.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "power_on.h"
#include "content/ansi.h"
#include "content/article_data.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace {

uint8_t Ch(int col, int row) {
  return pc::Mem(0xB800, uint16_t(((row - 1) * 80 + col - 1) * 2));
}
uint8_t Attr(int col, int row) {
  return pc::Mem(0xB800, uint16_t(((row - 1) * 80 + col - 1) * 2 + 1));
}

std::string Text(int col, int row, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += char(Ch(col + int(i), row));
  return text;
}

struct Shown {
  int row;
  int col;
  std::string_view text;
  uint8_t attribute;
};

constexpr Shown Facts[] = {
    {13, 16, "+1 (616) 555-0147", 0x0E},
    {13, 55, "Flatline", 0x0F},
    {14, 16, "2, and hardly ever busy", 0x0F},
    {14, 55, "14.4k V.32bis", 0x0F},
    {15, 16, "24 a day", 0x0F},
    {15, 55, "1.2 GB", 0x0F},
    {17, 22, "US HQ of TANGENT Distribution Network", 0x0D},
    {18, 17, "VOK member board", 0x0B},
    {24, 65, "Rustbucket", 0x03},
};

TEST(StaticLineScreen, EndsAsTheWholeAdvert) {
  PowerOnProgram(pc::MachineConfig{}, nullptr);
  pc::ConsoleInit();
  InitAnsiState();
  const uint8_t* block = FindArticleBlock(110);
  ASSERT_NE(block, nullptr);
  const size_t length = size_t(block[0]) | size_t(block[1]) << 8;
  for (size_t i = 2; i < length; ++i) AnsiPutChar(block[i]);

  for (const Shown& fact : Facts) {
    EXPECT_EQ(Text(fact.col, fact.row, fact.text.size()), fact.text) << "row " << fact.row;
    EXPECT_EQ(Attr(fact.col, fact.row), fact.attribute) << fact.text;
  }
  for (int col = 2; col <= 78; ++col) {
    EXPECT_EQ(Ch(col, 1), 0xDC) << col;   // the bar over the logo
    EXPECT_EQ(Ch(col, 25), 0xDF) << col;  // the bar under the signature
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Ch(80, row), ' ') << row;
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 25);
}

}  // namespace
