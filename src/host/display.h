#pragma once
// What a reader sees: the emulated display as RGB pixels. Shared by every
// host.
//
// Mode 13h: 320x200, each byte through the DAC. Text mode: 720x400, 9x16
// cells; the ninth column repeats the eighth for the line-drawing
// characters C0h..DFh and is background otherwise; colours through the
// attribute registers and the DAC; attribute bit 7 blinks the character
// (shown for 16 frames, hidden for 16); the cursor (scan lines 14 and 15)
// blinks every 8 frames. 6-bit DAC values become 8-bit as v * 255 / 63.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/video.h"

namespace host {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// Everything the shown picture depends on, so that a host can tell an
// unchanged display from a changed one without drawing it: the mode and the
// DAC, and the frame buffer in mode 13h or, in text mode, the text buffer,
// the attribute registers, the cursor and the two blink phases while they
// show (the cursor's while it is on the screen, the characters' while one of
// them blinks; otherwise each stays as it is). Fields of the other mode stay
// zero.
struct DisplayState {
  pc::VideoMode mode = pc::VideoMode::kText;
  std::array<uint8_t, 768> dac = {};
  std::array<uint8_t, 64000> frame = {};
  std::array<uint8_t, 4000> text = {};
  std::array<uint8_t, 16> attributes = {};
  uint8_t cursor_column = 0, cursor_row = 0;
  bool cursor_visible = false;
  bool cursor_shown = false;    // the cursor's blink phase
  bool blinking_shown = false;  // the blinking characters' phase
  // The other mode's fields are zero on both sides: not compared.
  bool operator==(const DisplayState& o) const {
    if (mode != o.mode || dac != o.dac) return false;
    if (mode == pc::VideoMode::kGraphics) return frame == o.frame;
    return text == o.text && attributes == o.attributes && cursor_column == o.cursor_column &&
           cursor_row == o.cursor_row && cursor_visible == o.cursor_visible &&
           cursor_shown == o.cursor_shown && blinking_shown == o.blinking_shown;
  }
};
DisplayState CaptureDisplay(int64_t now_ns);
// The same into a record that holds an earlier capture (or is new).
void CaptureDisplay(int64_t now_ns, DisplayState& into);
// The first machine time after now_ns at which CaptureDisplay gives another
// state with nothing written (a blink phase that shows turns); INT64_MAX
// when it never does.
int64_t NextDisplayChange(int64_t now_ns);
// Columns first..last of a text row; none when first > last.
struct TextColumns {
  int first = 80, last = -1;
  bool Empty() const { return first > last; }
  void Add(int column) {
    first = std::min(first, column);
    last = std::max(last, column);
  }
};
inline constexpr TextColumns kWholeTextRow{0, 79};
// In text mode: the columns of text row row (0..24) that may look different
// in the two states: where its text differs, the cursor's cells on it when
// the cursor changed, its blinking characters when their phase did; the
// whole row when the attribute registers or the DAC differ, and for states
// of different modes.
TextColumns TextRowChanges(const DisplayState& a, const DisplayState& b, int row);

// The size of a screenshot the reader saves, in both modes: 4:3, and
// mode 13h at whole pixels (5x6).
inline constexpr int kScreenshotWidth = 1600, kScreenshotHeight = 1200;

// DAC entry index in 8-bit components, as the display shows it.
std::array<uint8_t, 3> DacColour(int index);

// The display at machine time now_ns (which decides the blink phases).
Image RenderDisplay(int64_t now_ns, bool show_cursor = true);
// In text mode: draws the columns of text row row (0..24, 16 scan lines) of
// the display at now_ns into img, a 720x400 image, leaving the rest of it as
// it is.
void RenderTextRow(int64_t now_ns, bool show_cursor, int row, Image& img,
                   TextColumns columns = kWholeTextRow);

}  // namespace host
