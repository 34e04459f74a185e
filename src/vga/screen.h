#pragma once
// The VGA in mode 13h as the program drives it: the mode set, the DAC
// ports, the vertical retrace and the frame buffer.
//
// Pixel (x, y) is byte y*320 + x of segment A000h. Offsets are 16-bit, as on
// the PC: one that runs past the segment wraps inside it, so no drawing can
// reach memory outside the frame buffer's segment. There is no clipping.
//
// The palette index map: 0 black; 1..30 the six text colour ramps; 31 the
// click flash; 32..34 the bevel highlight, face and shadow; 50..100 the blue
// gradient of the backdrop; 101..116 the balls; 130..255 the background
// picture.
#include <cstdint>

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

// int 10h AH=00h with AL = mode (13h graphics, 03h text).
void SetVideoMode(uint8_t mode);
// Index to port 3C8h, then red, green and blue to 3C9h.
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Polls port 3DAh until bit 3 (vertical retrace) is set; returns at once
// inside a retrace.
void WaitVerticalRetrace();

// The frame buffer, all 64 KiB of segment A000h.
uint8_t* FrameBuffer();
// The 16-bit offset of pixel (x, y), wrapped into the segment.
inline uint16_t PixelOffset(int x, int y) {
  return uint16_t(y * kScreenWidth + x);
}
inline uint8_t& Pixel(int x, int y) {
  return FrameBuffer()[PixelOffset(x, y)];
}
