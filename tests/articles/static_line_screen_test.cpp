// The bulletin-board screen through the escape interpreter on the text
// console: its 61 lines draw the advert in layers on the 25 rows, nothing
// scrolls, and every line leaves something on the screen that stays.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/ansi.h"
#include "content/article_data.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "power_on.h"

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
    {10, 16, "+1 (616) 555-0147", 0x0E},
    {10, 55, "Flatline", 0x0F},
    {11, 16, "2, and hardly ever busy", 0x0F},
    {11, 55, "14.4k V.32bis", 0x0F},
    {12, 16, "24 a day", 0x0F},
    {12, 55, "1.2 GB", 0x0F},
    {13, 16, "Grand Rapids, Michigan", 0x0F},
    {15, 22, "US HQ of Tangent Distribution Network", 0x0D},
    {16, 17, "VOK member board", 0x0B},
    {21, 17, "VOK issue #6, June 1994", 0x03},
    {23, 65, "Rustbucket", 0x03},
    {24, 34, "caller #4,117", 0x70},
};

std::string_view ScreenText() {
  const uint8_t* block = FindArticleBlock(110);
  if (block == nullptr) return {};
  const size_t length = size_t(block[0]) | size_t(block[1]) << 8;
  return {reinterpret_cast<const char*>(block + 2), length - 2};
}

// The 4000 bytes of the text screen after the bytes went through the
// interpreter on a fresh machine.
std::string Play(std::string_view bytes) {
  PowerOnProgram(pc::MachineConfig{}, nullptr);
  pc::ConsoleInit();
  InitAnsiState();
  for (const char c : bytes) AnsiPutChar(uint8_t(c));
  std::string cells;
  for (uint16_t i = 0; i < 80 * 25 * 2; ++i) cells += char(pc::Mem(0xB800, i));
  return cells;
}

TEST(StaticLineScreen, EveryLineLeavesItsMark) {
  const std::string_view text = ScreenText();
  ASSERT_FALSE(text.empty());
  const std::string whole = Play(text);
  int line = 1;
  for (size_t start = 0; start <= text.size(); ++line) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // The screen without this line's bytes (its line end kept).
    const std::string without = std::string(text.substr(0, start)) + std::string(text.substr(end));
    EXPECT_NE(Play(without), whole) << "line " << line << " leaves nothing on the screen";
    start = end + 2;
  }
  EXPECT_EQ(line - 1, 61);
}

TEST(StaticLineScreen, EndsAsTheWholeAdvert) {
  const std::string_view text = ScreenText();
  ASSERT_FALSE(text.empty());
  Play(text);

  for (const Shown& fact : Facts) {
    EXPECT_EQ(Text(fact.col, fact.row, fact.text.size()), fact.text) << "row " << fact.row;
    EXPECT_EQ(Attr(fact.col, fact.row), fact.attribute) << fact.text;
  }
  for (int col = 2; col <= 78; ++col) {
    EXPECT_EQ(Ch(col, 1), 0xDC) << col;   // the bar over the logo
    EXPECT_EQ(Ch(col, 25), 0xDF) << col;  // the bar under the status line
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Ch(80, row), ' ') << row;
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 25);
}

}  // namespace
