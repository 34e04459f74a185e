// The VGA's DAC and status port, and the video BIOS.
#include "pc/video.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/memory.h"

namespace pc {
namespace {

// The DAC is flat: entry n has its red, green and blue at n*3, n*3+1 and n*3+2. The components
// stay in 0..2 and the 8-bit indexes wrap from 255 to 0, so port access cannot leave the array.
struct Vga {
  VideoMode mode = VideoMode::kText;
  std::array<uint8_t, 768> dac = {};
  std::array<uint8_t, 16> attribute = {};
  uint8_t write_index = 0, write_component = 0;
  uint8_t read_index = 0, read_component = 0;
  TextCursor cursor;
};
Vga vga;

// The 64 colours of the EGA: bits 0..2 are blue, green, red at 2/3, bits
// 3..5 the same at 1/3.
void LoadEgaColours() {
  for (int i = 0; i < 64; ++i) {
    // Adds 42 for the 2/3 bit and 21 for the 1/3 bit. Colour 14h has bits 2 and 4 set, giving red
    // 42, green 21, blue 0: brown.
    const auto level = [i](int high, int low) {
      return uint8_t(((i >> high) & 1) * 42 + ((i >> low) & 1) * 21);
    };
    vga.dac[i * 3 + 0] = level(2, 5);
    vga.dac[i * 3 + 1] = level(1, 4);
    vga.dac[i * 3 + 2] = level(0, 3);
  }
}

// The standard mode 13h palette: the 16 CGA colours, 16 greys, then nine
// blocks of 24 hues (three intensities, three saturations each), then 8
// blacks.
void LoadVgaDefaultPalette() {
  // The tables below fill 16 + 16 + 9*24 = 248 entries; the last 8 stay black from this fill.
  vga.dac.fill(0);
  constexpr uint8_t kCga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  // One row per block of hues, rising from the weakest component (a[0]) to the strongest (a[4]).
  constexpr uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  int n = 0;
  const auto put = [&n](uint8_t r, uint8_t g, uint8_t b) {
    vga.dac[n * 3] = r;
    vga.dac[n * 3 + 1] = g;
    vga.dac[n * 3 + 2] = b;
    ++n;
  };
  for (const auto& c : kCga) put(c[0], c[1], c[2]);
  for (uint8_t g : kGreys) put(g, g, g);
  for (const auto& a : kLevels) {
    // Around the colour wheel: blue to magenta, red, yellow, green, cyan.
    for (int k = 0; k < 4; ++k) put(a[k], a[0], a[4]);
    // The falling loops stop at 1 because the step with a[0] is the first entry of the next loop;
    // going down to 0 would store that colour twice.
    for (int k = 4; k > 0; --k) put(a[4], a[0], a[k]);
    for (int k = 0; k < 4; ++k) put(a[4], a[k], a[0]);
    for (int k = 4; k > 0; --k) put(a[k], a[4], a[0]);
    for (int k = 0; k < 4; ++k) put(a[0], a[4], a[k]);
    for (int k = 4; k > 0; --k) put(a[0], a[k], a[4]);
  }
}

void DoSetMode(uint8_t mode) {
  Charge(Costs::kModeSet);
  // A colour left half written or half read must not shift the components of the next one.
  vga.write_component = vga.read_component = 0;
  vga.cursor = TextCursor{};
  if (mode == 0x13) {
    vga.mode = VideoMode::kGraphics;
    // Clears the whole 64 KiB segment, beyond the 64000 visible bytes.
    std::fill_n(MemPtr(kFrameSeg, 0), 65536, uint8_t(0));
    LoadVgaDefaultPalette();
    for (int i = 0; i < 16; ++i) vga.attribute[i] = uint8_t(i);
  } else {
    // Every mode number other than 13h ends up here and is recorded as 03h below.
    vga.mode = VideoMode::kText;
    uint8_t* text = MemPtr(kTextSeg, 0);
    // 8000 bytes, twice the 4000 of one screen: even bytes get a space, odd bytes attribute 07h.
    for (int i = 0; i < 80 * 25 * 4; ++i) text[i] = (i & 1) ? 0x07 : 0x20;
    vga.dac.fill(0);
    LoadEgaColours();
    // Text colours take two steps: colour 6 selects DAC entry 14h, the brown above, and colour 8
    // selects 38h, whose three 1/3 bits give dark grey (21, 21, 21).
    constexpr uint8_t kTextAttributes[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    std::copy(std::begin(kTextAttributes), std::end(kTextAttributes), vga.attribute.begin());
  }
  Mem(kBiosDataSeg, 0x49) = mode == 0x13 ? 0x13 : 0x03;
}

}  // namespace

void VideoInt(Regs& r) {
  if (r.ah() == 0x00) {
    DoSetMode(r.al());
    return;
  }
  // Leaves before the charge, so an unsupported AH costs no time, while an unknown AL under AH=10h
  // does.
  if (r.ah() != 0x10) return;
  Charge(Costs::kVideoBiosCall);
  switch (r.al()) {
    case 0x07:
      // The answer goes into BH only; BL is handed back unchanged, though just its low four bits
      // pick the register.
      r.bx = uint16_t((vga.attribute[r.bl() & 15] << 8) | r.bl());
      break;
    case 0x10: {
      const int i = r.bx & 0xFF;
      vga.dac[i * 3] = r.dh() & 63;
      vga.dac[i * 3 + 1] = r.ch() & 63;
      vga.dac[i * 3 + 2] = r.cl() & 63;
      break;
    }
    case 0x15: {
      const int i = r.bx & 0xFF;
      // Only DH carries red, so DL keeps the caller's value.
      r.dx = uint16_t((vga.dac[i * 3] << 8) | r.dl());
      r.cx = uint16_t((vga.dac[i * 3 + 1] << 8) | vga.dac[i * 3 + 2]);
      break;
    }
    default:
      break;
  }
}

void SetMode(uint8_t mode) {
  Regs r;
  r.ax = mode;
  VideoInt(r);
}

VideoMode CurrentMode() {
  return vga.mode;
}
const std::array<uint8_t, 768>& Dac() {
  return vga.dac;
}
const std::array<uint8_t, 16>& AttributeRegisters() {
  return vga.attribute;
}
TextCursor Cursor() {
  return vga.cursor;
}
void SetCursor(int column, int row) {
  vga.cursor.column = column;
  vga.cursor.row = row;
}

namespace dev {

bool VgaIn(uint16_t port, uint8_t& value) {
  if (port == 0x3DA) {
    // Both intervals are measured back from the end of the frame, so the bits follow from the
    // clock alone and a program waiting on them needs time to advance.
    const int64_t in_frame = Now() % kFrameNs;
    value = uint8_t((in_frame >= kFrameNs - kRetraceNs ? 0x08 : 0) |
                    (in_frame >= kFrameNs - kBlankNs ? 0x01 : 0));
    return true;
  }
  if (port == 0x3C9) {
    value = vga.dac[vga.read_index * 3 + vga.read_component];
    // After blue the index moves on, so a whole palette can be read in sequence after one write to
    // 3C7h.
    if (++vga.read_component == 3) {
      vga.read_component = 0;
      ++vga.read_index;
    }
    return true;
  }
  if (port == 0x3C8) {
    value = vga.write_index;
    return true;
  }
  return false;
}

bool VgaOut(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C7:
      vga.read_index = value;
      vga.read_component = 0;
      return true;
    case 0x3C8:
      vga.write_index = value;
      vga.write_component = 0;
      return true;
    case 0x3C9:
      vga.dac[vga.write_index * 3 + vga.write_component] = value & 63;
      if (++vga.write_component == 3) {
        vga.write_component = 0;
        ++vga.write_index;
      }
      return true;
    default:
      return false;
  }
}

void ResetVideo() {
  vga = Vga{};
  // An ordinary mode set, which also writes text memory and the BIOS mode byte; clearing memory
  // after this call would lose both.
  DoSetMode(0x03);
}

}  // namespace dev
}  // namespace pc
