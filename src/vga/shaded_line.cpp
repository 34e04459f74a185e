/*
 * Composes a line of text in the shared LineBuffer and then copies its non-zero pixels to the
 * screen. The buffer is overwritten by each call that gets as far as drawing.
 */
#include "vga/shaded_line.h"

#include <algorithm>
#include <cstring>

#include "vga/artwork.h"
#include "vga/font.h"
#include "vga/screen.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
uint8_t LineBuffer[8 * 320] = {};

namespace {

constexpr int kRowBytes = 320;

uint8_t RowColour(int r, ShadeMode shade) {
  if (shade == ShadeMode::kRamp) return uint8_t(20 + r);
  return uint8_t(r <= 3 ? 30 - 3 * r : 3 * r + 12);
}

}  // namespace

void DrawShadedLine(int16_t x, int16_t y, int style, std::string_view s, ShadeMode shade) {
  if (!s.empty() && uint8_t(s[0]) == kStyleEscape) {
    if (s.size() == 1) return;
    const int32_t number = TextToNumber(s.substr(1, 1));
    // Another digit keeps the caller's style, but both escape bytes are still dropped.
    if (number == 1 || number == 2) style = number;
    s.remove_prefix(2);
  }
  if (style != 1 && style != 2) return;
  const GlyphCell cell = FontMetrics[style - 1];
  // Zero means transparent in the copy below, so leftovers of an earlier line would show.
  std::memset(LineBuffer, 0, sizeof LineBuffer);
  for (int r = 1; r <= cell.h; ++r) {
    const uint8_t colour = RowColour(r, shade);
    for (size_t i = 0; i < s.size(); ++i) {
      const int g = GlyphNumber(uint8_t(s[i]));
      if (g == 0) continue;
      const uint8_t bits = GlyphTable[style - 1][g][r - 1];
      for (int c = 1; c <= cell.w; ++c) {
        const size_t column = (cell.w + 1) * i + (c - 1);
        // Bit 7 is the leftmost pixel. With 6-pixel cells the third character (i = 2) starts at
        // column 7 * 2 = 14.
        if ((bits & (1 << (8 - c))) && column < kRowBytes) {
          LineBuffer[(r - 1) * kRowBytes + column] = colour;
        }
      }
    }
  }
  const int width = int(std::min<size_t>((cell.w + 1) * s.size() + 1, kRowBytes));
  for (int r = 1; r <= cell.h; ++r) {
    for (int c = 1; c <= width; ++c) {
      const uint8_t v = LineBuffer[(r - 1) * kRowBytes + (c - 1)];
      if (v != 0) Pixel(x + c, y + r) = v;
    }
  }
}
