// The escape interpreter on the text console: cells, attributes, cursor.
#include "content/ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "power_on.h"

namespace {

// Columns and rows count from 1 as on the console, and a cell takes two bytes, the character
// first: column 3 of row 2 is at (80 + 2) * 2 = 164.
uint8_t Ch(int col, int row) {
  return pc::Mem(0xB800, uint16_t(((row - 1) * 80 + col - 1) * 2));
}
// The attribute is the byte after the character. Its low four bits are the foreground and the high
// ones the background, with blink in bit 7: 0x87 is blinking grey on black.
uint8_t Attr(int col, int row) {
  return pc::Mem(0xB800, uint16_t(((row - 1) * 80 + col - 1) * 2 + 1));
}

void Feed(const std::string& bytes) {
  for (const char c : bytes) AnsiPutChar(uint8_t(c));
}

struct Cell {
  int col, row;
  uint8_t ch;
  int attr;  // -1: not checked
};

struct Case {
  const char* what;
  int start_col, start_row;
  // Sets up what the case depends on and may move the cursor: "Q" at column 80 of row 4 wraps to
  // column 1 of row 5, from where the backspace must return and erase it.
  std::string prep;   // fed first
  std::string input;  // the bytes under test
  int col, row;       // the cursor afterwards
  std::vector<Cell> cells;
};

// A std::string rather than a literal, so that E + "[..." joins them; two literals can't be added.
const std::string E = "\x1b";

class Ansi : public ::testing::Test {
 protected:
  // ClrScr empties the cells and InitAnsiState the interpreter's own state; neither replaces the
  // other, as StateCarriesOverToTheNextScreen shows.
  void SetUp() override {
    PowerOnProgram(pc::MachineConfig{}, nullptr);
    pc::ConsoleInit();
    pc::ClrScr();
    InitAnsiState();
  }
};

TEST_F(Ansi, Sequences) {
  // With the escape byte and the bracket this makes 51 characters, past the limit of 50. All 52,
  // the m included, then appear as text and leave the cursor at column 53.
  const std::string semicolons(49, ';');
  // Colour numbers follow ANSI order and attributes the PC's: 34;46 is blue on cyan, 0x31. A
  // refused sequence is written out as plain cells, so "[123C" with its escape byte fills columns
  // 1 to 6; the C then moves the cursor from 7 to 8. Under reverse, 0x70 becomes 0x47 when red is
  // set, the bold change swaps it to 0x74, and D, with no change before it, keeps 0x74. The line
  // feed case keeps column 2 and fills the new row with 0x07, not the current blue.
  const Case cases[] = {
      {"2J clears to black and homes", 1, 1, E + "[44mZ", E + "[2J", 1, 1, {{1, 1, ' ', 0x07}}},
      {"J without parameter does nothing", 1, 1, "Z", E + "[J", 2, 1, {{1, 1, 'Z', 0x07}}},
      {"0J clears from the cursor's row",
       1,
       1,
       "AAA\r\nBBB\r\nCCC" + E + "[2;2H",
       E + "[0J",
       2,
       2,
       {{1, 1, 'A', 0x07}, {1, 2, ' ', 0x07}, {3, 3, ' ', 0x07}}},
      {"1J clears up to the cursor's row",
       1,
       1,
       "AAA\r\nBBB\r\nCCC" + E + "[2;2H",
       E + "[1J",
       2,
       2,
       {{1, 1, ' ', 0x07}, {3, 2, ' ', 0x07}, {1, 3, 'C', 0x07}}},
      {"K clears to the end of the line",
       1,
       2,
       "ABCDEF" + E + "[2;3H",
       E + "[K",
       3,
       2,
       {{2, 2, 'B', 0x07}, {3, 2, ' ', 0x07}, {6, 2, ' ', 0x07}}},
      {"1;31m is bright red", 1, 1, "", E + "[1;31mA", 2, 1, {{1, 1, 'A', 0x0C}}},
      {"m resets", 1, 1, E + "[1;31mA", E + "[mB", 3, 1, {{2, 1, 'B', 0x07}}},
      {"0m resets", 1, 1, E + "[1;44mA", E + "[0mB", 3, 1, {{2, 1, 'B', 0x07}}},
      {"ANSI colour order", 1, 1, "", E + "[34;46mA", 2, 1, {{1, 1, 'A', 0x31}}},
      {"blink", 1, 1, "", E + "[5mA", 2, 1, {{1, 1, 'A', 0x87}}},
      {"other parameters change nothing", 1, 1, "", E + "[2;38;99mA", 2, 1, {{1, 1, 'A', 0x07}}},
      {"10;90H is out of range", 5, 5, "", E + "[10;90H", 5, 5, {{5, 5, ' ', 0x07}}},
      {";5H is row 1 column 5", 9, 9, "", E + "[;5H", 5, 1, {}},
      {"f positions too", 1, 1, "", E + "[25;80f", 80, 25, {}},
      {"0H is the top left", 9, 9, "", E + "[0;0H", 1, 1, {}},
      {"123C is written out, then C moves one",
       1,
       3,
       "",
       E + "[123C",
       8,
       3,
       {{1, 3, 27, 0x07},
        {2, 3, '[', -1},
        {3, 3, '1', -1},
        {5, 3, '3', -1},
        {6, 3, 'C', 0x07},
        {7, 3, ' ', -1}}},
      {"three digits in m", 1, 1, "", E + "[100mA", 8, 1, {{6, 1, 'm', 0x07}, {7, 1, 'A', 0x07}}},
      {"two escape bytes",
       1,
       1,
       "",
       E + E + "x",
       4,
       1,
       {{1, 1, 27, 0x07}, {2, 1, 27, 0x07}, {3, 1, 'x', 0x07}}},
      {"escape without [", 1, 1, "", E + "Q", 3, 1, {{1, 1, 27, -1}, {2, 1, 'Q', -1}}},
      {"[ inside a sequence", 1, 1, "", E + "[1[", 5, 1, {{3, 1, '1', -1}, {4, 1, '[', -1}}},
      {"unknown letter", 1, 1, "", E + "[5z", 5, 1, {{3, 1, '5', -1}, {4, 1, 'z', -1}}},
      {"over 50 characters is written out",
       1,
       1,
       "",
       E + "[" + semicolons + "m",
       53,
       1,
       {{1, 1, 27, -1}, {2, 1, '[', -1}, {51, 1, ';', -1}, {52, 1, 'm', -1}}},
      {"s then u returns", 10, 4, "", E + "[s" + E + "[20;30H" + E + "[u", 10, 4, {}},
      {"a second u does nothing",
       10,
       4,
       E + "[s" + E + "[20;30H" + E + "[u",
       E + "[5;5H" + E + "[u",
       5,
       5,
       {}},
      {"0A stays", 5, 5, "", E + "[0A", 5, 5, {}},
      {"0C stays", 5, 5, "", E + "[0C", 5, 5, {}},
      {"A defaults to 1", 5, 5, "", E + "[A", 5, 4, {}},
      {"A stops at row 1", 5, 5, "", E + "[9A", 5, 1, {}},
      {"B stops at row 25", 5, 5, "", E + "[99B", 5, 25, {}},
      {"C stops at column 80", 5, 5, "", E + "[99C", 80, 5, {}},
      {"D moves left", 5, 5, "", E + "[3D", 2, 5, {}},
      {"D stops at column 1", 5, 5, "", E + "[9D", 1, 5, {}},
      {"tab at column 1", 1, 2, "", "\t", 8, 2, {{1, 2, ' ', -1}}},
      {"tab at column 8", 8, 2, "", "\t", 16, 2, {}},
      {"tab at column 72", 72, 2, "", "\t", 1, 3, {}},
      {"tab at column 75", 75, 2, "", "\t", 1, 3, {}},
      {"tab at column 80", 80, 2, "", "\t", 1, 3, {}},
      {"backspace at column 1 of row 5", 80, 4, "Q", "\b", 80, 4, {{80, 4, ' ', 0x07}}},
      {"backspace erases", 1, 6, "XY", "\b", 2, 6, {{1, 6, 'X', -1}, {2, 6, ' ', -1}}},
      {"backspace at the top left", 1, 1, "", "\b", 1, 1, {}},
      {"vertical tab homes", 9, 9, "", "\v", 1, 1, {}},
      {"form feed clears", 1, 1, E + "[44mZ", "\f", 1, 1, {{1, 1, ' ', 0x07}}},
      {"line feed scrolls in black",
       1,
       25,
       E + "[44m",
       "A\n",
       2,
       25,
       {{1, 24, 'A', 0x17}, {1, 25, ' ', 0x07}, {2, 25, ' ', 0x07}}},
      {"carriage return", 5, 5, "", "\r", 1, 5, {}},
      {"reverse", 1, 1, "", E + "[7mA", 2, 1, {{1, 1, 'A', 0x70}}},
      // Kept on purpose: each change under reverse exchanges the colours once more.
      {"reverse toggles on each change",
       1,
       1,
       E + "[7mA",
       E + "[31mB" + E + "[1mC" + "D",
       5,
       1,
       {{1, 1, 'A', 0x70}, {2, 1, 'B', 0x47}, {3, 1, 'C', 0x74}, {4, 1, 'D', 0x74}}},
  };
  for (const Case& c : cases) {
    // The fixture runs SetUp once per test, not per case; without this call colours, a saved
    // position or reverse would leak into the next case.
    SetUp();
    pc::GotoXY(c.start_col, c.start_row);
    Feed(c.prep);
    Feed(c.input);
    EXPECT_EQ(pc::WhereX(), c.col) << c.what;
    EXPECT_EQ(pc::WhereY(), c.row) << c.what;
    for (const Cell& cell : c.cells) {
      EXPECT_EQ(Ch(cell.col, cell.row), cell.ch) << c.what << " at " << cell.col << "," << cell.row;
      if (cell.attr >= 0) {
        EXPECT_EQ(Attr(cell.col, cell.row), cell.attr)
            << c.what << " at " << cell.col << "," << cell.row;
      }
    }
    // Each case ends with its sequence carried out or written out, so nothing may be left waiting.
    EXPECT_TRUE(AnsiState.pending.Empty()) << c.what;
  }
}

TEST_F(Ansi, StateCarriesOverToTheNextScreen) {
  // Saves the position while the cursor is still at 1,1, moves away, and stops in the middle of a
  // sequence.
  Feed(E + "[33m" + E + "[s" + E + "[4;4H" + E + "[1");
  pc::ClrScr();  // the next screen
  // Completes the waiting "[1" to 1;32, bright green. G lands at 1,1 because ClrScr homes the
  // cursor.
  Feed(";32mG");
  EXPECT_EQ(Ch(1, 1), 'G');
  EXPECT_EQ(Attr(1, 1), 0x0A);  // the unfinished sequence went on
  Feed(E + "[u");
  EXPECT_EQ(pc::WhereX(), 1);  // the saved position of the first screen
  EXPECT_EQ(pc::WhereY(), 1);
  // Restoring uses the saved position up: -1 means that none is saved, and a second u has no
  // effect.
  EXPECT_EQ(AnsiState.saved_row, -1);
}

TEST_F(Ansi, InitialState) {
  // Spoils some of the state first, so the test sees InitAnsiState set it and not values left from
  // the start.
  AnsiState.foreground = 3;
  AnsiState.pending.Assign("x");
  InitAnsiState();
  EXPECT_TRUE(AnsiState.pending.Empty());
  EXPECT_EQ(AnsiState.saved_row, -1);
  EXPECT_EQ(AnsiState.saved_column, -1);
  EXPECT_EQ(AnsiState.foreground, 7);
  EXPECT_EQ(AnsiState.background, 0);
  EXPECT_FALSE(AnsiState.changed || AnsiState.bold || AnsiState.blink || AnsiState.reverse);
}

class SpeakerLog : public pc::Host {
 public:
  // The returned time is one millisecond, 1'000'000 ns, after the time passed in.
  int64_t Sync(int64_t& now_ns) override { return now_ns + 1'000'000; }
  void SpeakerChanged(uint16_t hz, int64_t ns) override { events.push_back({hz, ns}); }
  std::vector<std::pair<uint16_t, int64_t>> events;
};

TEST(AnsiBell, BeepsAt2000HzFor75Ms) {
  SpeakerLog host;
  PowerOnProgram(pc::MachineConfig{}, &host);
  pc::ConsoleInit();
  InitAnsiState();
  const uint8_t before = Ch(1, 1);
  AnsiPutChar(7);
  // Exactly one start and one stop. This is fatal since both entries are indexed below.
  ASSERT_EQ(host.events.size(), 2u);
  EXPECT_EQ(host.events[0].first, 2000);
  EXPECT_EQ(host.events[1].first, 0);
  // The times are in nanoseconds; dividing by 1e6 gives milliseconds, allowed to be half a
  // millisecond off.
  EXPECT_NEAR(double(host.events[1].second - host.events[0].second) / 1e6, 75.0, 0.5);
  EXPECT_EQ(Ch(1, 1), before);  // nothing written
  EXPECT_EQ(pc::WhereX(), 1);
  // The log is a local object, so the machine is powered on again without a host before it goes
  // away.
  PowerOnProgram(pc::MachineConfig{}, nullptr);
}

}  // namespace
