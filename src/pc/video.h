#pragma once
// The VGA and its BIOS (int 10h), as the program and the hosts see them.
//
// Mode 13h: 320x200, one byte per pixel at A000:0000, colours through the
// 256-entry DAC. Mode 03h: 80x25 text at B800:0000, attribute colours through
// the 16 attribute (palette) registers and then the DAC; bit 7 of an
// attribute blinks the character.
#include <array>
#include <cstdint>

namespace pc {

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t al() const { return uint8_t(ax); }
  uint8_t bh() const { return uint8_t(bx >> 8); }
  uint8_t bl() const { return uint8_t(bx); }
  uint8_t ch() const { return uint8_t(cx >> 8); }
  uint8_t cl() const { return uint8_t(cx); }
  uint8_t dh() const { return uint8_t(dx >> 8); }
  uint8_t dl() const { return uint8_t(dx); }
};

// int 10h. Supported services:
//   AH=00h        set mode AL: 03h or 13h. Clears display memory, loads the
//                 mode's default palette (13h: the standard 256-colour VGA
//                 palette; 03h: DAC 0..63 = the 64 EGA colours, attribute
//                 registers 0..15 = 00 01 02 03 04 05 14 07 38..3F), homes the
//                 text cursor. Costs Costs::kModeSet.
//   AX=1007h      read attribute register BL into BH
//   AX=1010h      set DAC register BX to DH (red), CH (green), CL (blue)
//   AX=1015h      read DAC register BX into DH, CH, CL
// Palette services cost Costs::kVideoBiosCall. Other services do nothing.
void VideoInt(Regs& r);

// SetMode(mode): int 10h AH=00h.
void SetMode(uint8_t mode);

// What hosts read to show the display.
enum class VideoMode : uint8_t { kText = 0x03, kGraphics = 0x13 };
VideoMode CurrentMode();
// The DAC: 256 entries of red, green, blue, 6 bits each.
const std::array<uint8_t, 768>& Dac();
// Attribute (palette) registers 0..15.
const std::array<uint8_t, 16>& AttributeRegisters();
// The text cursor (0-based column and row), and whether it is shown.
struct TextCursor {
  int column = 0, row = 0;
  bool visible = true;
};
TextCursor Cursor();
void SetCursor(int column, int row);

}  // namespace pc
