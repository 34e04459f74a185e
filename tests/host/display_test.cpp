// The display record: when it changes by itself, and which text rows a
// change may touch.
#include "host/display.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/video.h"

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// A text cell is two bytes, the character and then its attribute, in rows of 80. Column 10 of row
// 3 is cell 250, so its bytes are at offsets 500 and 501.
void Put(int column, int row, uint8_t ch, uint8_t attr) {
  pc::Mem(pc::kTextSeg, uint16_t((row * 80 + column) * 2)) = ch;
  pc::Mem(pc::kTextSeg, uint16_t((row * 80 + column) * 2 + 1)) = attr;
}

// The cursor changes every 8 frames and a blinking character every 16, and the earlier change
// wins. From frame 17 the cursor is next at 24, before the character at 32; from frame 9 both fall
// on 16.
TEST(Display, ChangesByItselfOnlyWithABlinkThatShows) {
  struct Case {
    const char* name;
    bool graphics;
    int cursor_row;  // 25: off the screen
    bool blinking;   // a character with attribute bit 7
    int64_t frame;
    int64_t next_frame;  // -1: never
  } cases[] = {
      {"mode 13h", true, 0, false, 3, -1},
      {"cursor on the screen", false, 5, false, 3, 8},
      {"cursor at the end of its half", false, 5, false, 15, 16},
      {"cursor off the screen", false, 25, false, 3, -1},
      {"a blinking character", false, 25, true, 3, 16},
      {"both, the cursor first", false, 5, true, 17, 24},
      {"both at once", false, 5, true, 9, 16},
  };
  for (const Case& c : cases) {
    pc::PowerOn(pc::MachineConfig{}, nullptr);
    if (c.graphics) pc::SetMode(0x13);
    pc::SetCursor(0, c.cursor_row);
    if (c.blinking) Put(10, 3, 'A', 0x87);
    // The extra 1000 ns put the moment inside the frame, so the answer has to be rounded to a
    // frame's start.
    const int64_t now = c.frame * pc::kFrameNs + 1000;
    const int64_t expected = c.next_frame < 0 ? kNever : c.next_frame * pc::kFrameNs;
    EXPECT_EQ(host::NextDisplayChange(now), expected) << c.name;
    if (expected == kNever) continue;
    // The record is the same up to that moment and changes at it.
    const host::DisplayState before = host::CaptureDisplay(now);
    // One nanosecond before the predicted time must still look the same, so a prediction that is
    // too late fails here and one that is too early fails on the next check.
    EXPECT_TRUE(host::CaptureDisplay(expected - 1) == before) << c.name;
    EXPECT_FALSE(host::CaptureDisplay(expected) == before) << c.name;
  }
}

// The steps build on one another: each starts from the record and image the last one left, so
// their order matters. The cursor shows in frames 0 to 7, is hidden in 8 to 15 and shows again
// from 16, which is why the step "its blink" touches two rows.
TEST(Display, RedrawingTheCellsThatMayDifferGivesTheWholeDisplay) {
  pc::PowerOn(pc::MachineConfig{}, nullptr);
  for (int row = 0; row < 25; ++row) Put(row, row, uint8_t('a' + row), 0x07);
  struct Step {
    const char* name;
    std::function<void()> change;
    int64_t frame;
    int rows;     // how many rows may differ
    int columns;  // and how many columns of them
  } steps[] = {
      {"nothing", [] {}, 1, 0, 0},
      {"a character", [] { Put(3, 7, 'X', 0x1E); }, 1, 1, 1},
      {"the cursor moves", [] { pc::SetCursor(40, 12); }, 1, 2, 2},
      {"the cursor blinks", [] {}, 8, 1, 1},
      {"a blinking character", [] { Put(70, 20, 'B', 0x8F); }, 8, 1, 1},
      {"its blink", [] {}, 16, 2, 2},  // its row and the cursor's
      {"two characters apart",
       [] {
         // A row's changes are one range from the first to the last differing cell, so columns 10
         // and 60 give 60 - 10 + 1 = 51 columns, the unchanged ones between them included.
         Put(10, 5, 'L', 0x07);
         Put(60, 5, 'R', 0x07);
       },
       16, 1, 51},
      {"the cursor leaves the screen", [] { pc::SetCursor(0, 25); }, 16, 1, 1},
      {"a DAC entry",
       [] {
         // Port 0x3C8 selects the entry and three writes to 0x3C9 set its red, green and blue. No
         // cell in text memory changes, yet every row must count as changed in full.
         pc::Out(0x3C8, 7);
         for (int i = 0; i < 3; ++i) pc::Out(0x3C9, 20);
       },
       16, 25, 25 * 80},
  };
  host::DisplayState shown = host::CaptureDisplay(0);
  host::Image image = host::RenderDisplay(0);
  for (const Step& step : steps) {
    step.change();
    const int64_t now = step.frame * pc::kFrameNs;
    const host::DisplayState state = host::CaptureDisplay(now);
    int rows = 0, columns = 0;
    for (int row = 0; row < 25; ++row) {
      const host::TextColumns changed = host::TextRowChanges(shown, state, row);
      if (changed.Empty()) continue;
      host::RenderTextRow(now, true, row, image, changed);
      ++rows;
      columns += changed.last - changed.first + 1;
    }
    EXPECT_EQ(rows, step.rows) << step.name;
    EXPECT_EQ(columns, step.columns) << step.name;
    // The patched image must equal a full redraw. A differing cell that was left out of the ranges
    // would show up here.
    EXPECT_EQ(image.rgb, host::RenderDisplay(now).rgb) << step.name;
    shown = state;
  }
  pc::SetMode(0x13);
  EXPECT_FALSE(host::TextRowChanges(shown, host::CaptureDisplay(0), 0).Empty());
}

}  // namespace
