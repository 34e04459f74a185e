// The text console: writing, wrapping, scrolling, windows and colours.
#include "pc/console.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/timing.h"

namespace {

char Ch(int col, int row) {
  return char(pc::Mem(0xB800, uint16_t(((row - 1) * 80 + col - 1) * 2)));
}
uint8_t Attr(int col, int row) {
  return pc::Mem(0xB800, uint16_t(((row - 1) * 80 + col - 1) * 2 + 1));
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override { pc::PowerOn(pc::MachineConfig{}, nullptr); }
};

TEST_F(Console, WritesWrapAfterColumn80AndHandleControlCharacters) {
  pc::GotoXY(79, 1);
  pc::Write("abc");
  EXPECT_EQ(Ch(79, 1), 'a');
  EXPECT_EQ(Ch(80, 1), 'b');
  EXPECT_EQ(Ch(1, 2), 'c');
  EXPECT_EQ(pc::WhereX(), 2);
  EXPECT_EQ(pc::WhereY(), 2);
  pc::Write("xy\bz\r1\n");
  EXPECT_EQ(Ch(1, 2), '1');
  EXPECT_EQ(Ch(3, 2), 'z');
  EXPECT_EQ(pc::WhereX(), 2);
  EXPECT_EQ(pc::WhereY(), 3);
  pc::GotoXY(1, 4);
  pc::WriteChar(8);  // not past column 1
  EXPECT_EQ(pc::WhereX(), 1);
  pc::WriteChar(7);
  EXPECT_EQ(pc::SpeakerTone(), 0);  // the beep is over when the write returns
}

TEST_F(Console, ScrollsTheWindowBelowItsLastRow) {
  pc::Window(10, 5, 20, 7);
  pc::TextBackground(1);
  pc::ClrScr();
  pc::WriteLn("one");
  pc::WriteLn("two");
  pc::WriteLn("three");
  pc::Write("four");
  EXPECT_EQ(Ch(10, 5), 't');  // "two" moved up to the first row
  EXPECT_EQ(Ch(10, 6), 't');
  EXPECT_EQ(Ch(12, 6), 'r');
  EXPECT_EQ(Ch(10, 7), 'f');
  EXPECT_EQ(Attr(20, 7), 0x17);  // the new row in the current attribute
  EXPECT_EQ(Attr(21, 7), 0x07);  // outside the window: untouched
  EXPECT_EQ(pc::WhereX(), 5);
  EXPECT_EQ(pc::WhereY(), 3);
  pc::GotoXY(1, 1);
  pc::Write("x");
  pc::GotoXY(30, 1);  // outside the window: ignored
  EXPECT_EQ(pc::WhereX(), 2);
}

TEST_F(Console, ColoursAndClearToEndOfLine) {
  struct Case {
    uint8_t fg, bg, attr;
  } cases[] = {{15, 0, 0x0F}, {4, 1, 0x14}, {20, 2, 0xA4}, {31, 9, 0x9F}};
  for (const Case& c : cases) {
    pc::TextBackground(c.bg);
    pc::TextColor(c.fg);
    EXPECT_EQ(pc::TextAttr(), c.attr) << int(c.fg) << " " << int(c.bg);
  }
  pc::SetTextAttr(0x1E);
  pc::GotoXY(70, 3);
  pc::ClrEol();
  EXPECT_EQ(Attr(69, 3), 0x07);
  EXPECT_EQ(Attr(70, 3), 0x1E);
  EXPECT_EQ(Attr(80, 3), 0x1E);
  EXPECT_EQ(Attr(1, 4), 0x07);
}

}  // namespace
