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
#include <cstdint>
#include <vector>

namespace host {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// The display at machine time now_ns (which decides the blink phases).
Image RenderDisplay(int64_t now_ns, bool show_cursor = true);

}  // namespace host
