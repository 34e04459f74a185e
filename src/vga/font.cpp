/*
 * Expands the glyph bitmaps into cells of colour values once, then draws text from those cells
 * alone. PrerenderFont has to run for a style before DrawText can show it, since a cell still at
 * zero is wholly transparent.
 */
#include "vga/font.h"

#include <cstring>

#include "vga/artwork.h"
#include "vga/screen.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
uint8_t PrerenderedGlyphs[2][65 * 64] = {};
uint8_t CurrentTextColour = 0;

namespace {

// The longest text a caller can hand over: a length byte counts to 255.
constexpr size_t kMaxTextLength = 255;

bool IsStyle(int style) {
  return style == 1 || style == 2;
}

}  // namespace

int GlyphNumber(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 'a' + 'A');
  if (ch < 32 || ch > 96) return 0;
  return ch - 31;
}

void PrerenderFont(int style) {
  if (!IsStyle(style)) return;
  const GlyphCell cell = FontMetrics[style - 1];
  uint8_t* cells = PrerenderedGlyphs[style - 1];
  std::memset(cells, 0, sizeof PrerenderedGlyphs[0]);
  for (int g = 1; g <= 65; ++g) {
    for (int r = 1; r <= cell.h; ++r) {
      const uint8_t bits = GlyphTable[style - 1][g][r - 1];
      // Style 1 stores only the row number, because its colour is chosen at drawing time: row 3 in
      // text colour 4 becomes 3 + 5 * 3 = 18.
      const uint8_t colour = style == 1 ? uint8_t(r) : kStyle2Shades[r - 1];
      for (int c = 1; c <= cell.w; ++c) {
        if (bits & (1 << (8 - c))) cells[(g - 1) * 64 + (r - 1) * 8 + (c - 1)] = colour;
      }
    }
  }
}

void DrawText(int16_t x, int16_t y, std::string_view s) {
  if (s.size() > kMaxTextLength) s = s.substr(0, kMaxTextLength);
  int style = 1;
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t ch = uint8_t(s[i]);
    if (ch == kColourEscape || ch == kStyleEscape) {
      if (i + 1 == s.size()) break;
      // Just one character is read, so numbers run from 0 to 9 and a non-digit counts as 0. The
      // increment of i skips that character.
      const int32_t number = TextToNumber(s.substr(++i, 1));
      if (ch == kColourEscape) {
        CurrentTextColour = uint8_t(number);
      } else if (IsStyle(number)) {
        style = number;
      }
      continue;
    }
    const GlyphCell cell = FontMetrics[style - 1];
    const int g = GlyphNumber(ch);
    if (g != 0) {
      const uint8_t* glyph = &PrerenderedGlyphs[style - 1][(g - 1) * 64];
      // The width in force now is applied to all n cells before this one, so after three style 1
      // characters a style 2 one starts at x + 21, not x + 18.
      const int left = x + n * (cell.w + 1);
      for (int r = 1; r <= cell.h; ++r) {
        for (int c = 1; c <= cell.w; ++c) {
          const uint8_t v = glyph[(r - 1) * 8 + (c - 1)];
          if (v != 0)
            Pixel(left + c, y + r) = style == 1 ? GlyphColourIndex(v, CurrentTextColour) : v;
        }
      }
    }
    ++n;
  }
}

int32_t TextToNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return 0;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    value = value * 10 + (s[i] - '0');
    // One more than INT32_MAX passes here so that "-2147483648" can be read; the check after the
    // sign is applied refuses it as a positive number. Stopping this early also keeps the 64-bit
    // value from overflowing.
    if (value > int64_t(INT32_MAX) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return 0;
  return int32_t(value);
}
