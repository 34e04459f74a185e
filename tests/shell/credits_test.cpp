// The closing credits on the text screen: every character that shows is in
// a colour that reads on black (not black, blue, red, magenta or dark
// grey), and the line and the magazine's line are there.
#include "shell/credits.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/console.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace {

TEST(Credits, EveryLineReadsOnBlack) {
  pc::PowerOn(pc::MachineConfig{}, nullptr);
  pc::ConsoleInit();
  pc::ClrScr();
  ShowCredits();
  std::string screen;
  int shown = 0;
  for (uint16_t cell = 0; cell < 80 * 25; ++cell) {
    const uint8_t ch = pc::Mem(0xB800, uint16_t(cell * 2));
    const uint8_t attribute = pc::Mem(0xB800, uint16_t(cell * 2 + 1));
    screen += char(ch);
    if (ch == ' ' || ch == 0) continue;
    ++shown;
    const int colour = attribute & 0x0F;
    EXPECT_TRUE(colour != 0 && colour != 1 && colour != 4 && colour != 5 && colour != 8)
        << "row " << cell / 80 + 1 << " column " << cell % 80 + 1 << " in colour " << colour;
    EXPECT_EQ(attribute >> 4, 0) << "row " << cell / 80 + 1;
  }
  EXPECT_GT(shown, 0);
  EXPECT_NE(screen.find("the PC games magazine on disk"), std::string::npos);
  EXPECT_NE(screen.find("Issue #6"), std::string::npos);
}

}  // namespace
