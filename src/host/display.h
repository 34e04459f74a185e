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
  bool operator==(const DisplayState&) const = default;
};
DisplayState CaptureDisplay(int64_t now_ns);
// The same into a record that holds an earlier capture (or is new).
void CaptureDisplay(int64_t now_ns, DisplayState& into);
// The first machine time after now_ns at which CaptureDisplay gives another
// state with nothing written (a blink phase that shows turns); INT64_MAX
// when it never does.
int64_t NextDisplayChange(int64_t now_ns);
// In text mode: whether text row row (0..24) may look different in the two
// states: its text, the cursor on it, a blink phase that shows on it, the
// attribute registers or the DAC. True for states of different modes.
bool TextRowDiffers(const DisplayState& a, const DisplayState& b, int row);

// DAC entry index in 8-bit components, as the display shows it.
std::array<uint8_t, 3> DacColour(int index);

// The display at machine time now_ns (which decides the blink phases).
Image RenderDisplay(int64_t now_ns, bool show_cursor = true);
// In text mode: draws text row row (0..24, 16 scan lines) of the display at
// now_ns into img, a 720x400 image, leaving its other rows as they are.
void RenderTextRow(int64_t now_ns, bool show_cursor, int row, Image& img);

}  // namespace host
