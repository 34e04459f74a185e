/*
 * Turns the emulated video memory, attribute registers and DAC into RGB pixels, and works out when
 * and where the picture changes. CaptureDisplay records what the picture depends on,
 * TextRowChanges compares two records, and RenderTextRow redraws the columns found; RenderDisplay
 * draws the whole picture. The drawing functions read the machine as it is at the call, not a
 * captured record. The time passed in only decides the blink phases, so a capture and a drawing
 * agree when they use the same time and nothing is written between them.
 */
#include "host/display.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/text_font.h"
#include "pc/clock.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace host {
namespace {

// The blink phases at a frame: characters 16 frames shown, 16 hidden; the
// cursor 8 and 8.
constexpr int64_t kCharBlinkFrames = 16, kCursorBlinkFrames = 8;
// Frames 0 to 15 give 0 and are shown, 16 to 31 give 1 and are hidden, and at 32 the characters
// show again.
bool BlinkingShown(int64_t frame) {
  return (frame / kCharBlinkFrames) % 2 == 0;
}
bool CursorShown(int64_t frame) {
  return (frame / kCursorBlinkFrames) % 2 == 0;
}

// The DAC's 256 colours in 8 bits a component.
struct Palette {
  uint8_t rgb[256][3];
  // Converts the whole DAC once per drawing, so that each pixel is only a table lookup. Later DAC
  // writes do not reach an existing Palette.
  Palette() {
    for (int i = 0; i < 256; ++i) {
      const std::array<uint8_t, 3> c = DacColour(i);
      rgb[i][0] = c[0];
      rgb[i][1] = c[1];
      rgb[i][2] = c[2];
    }
  }
  void Put(uint8_t* out, int index) const {
    out[0] = rgb[index][0];
    out[1] = rgb[index][1];
    out[2] = rgb[index][2];
  }
};

Image RenderGraphics() {
  Image img{320, 200, std::vector<uint8_t>(320 * 200 * 3)};
  const Palette palette;
  const uint8_t* fb = pc::MemPtr(pc::kFrameSeg, 0);
  for (int i = 0; i < 320 * 200; ++i) palette.Put(&img.rgb[i * 3], fb[i]);
  return img;
}

Image RenderText(int64_t now_ns, bool show_cursor) {
  Image img{720, 400, std::vector<uint8_t>(720 * 400 * 3)};
  for (int row = 0; row < 25; ++row) RenderTextRow(now_ns, show_cursor, row, img);
  return img;
}

// The program can leave a visible cursor outside the 80x25 cells. Such a cursor is not seen, so
// its blink must not count as a change.
bool CursorOnScreen(const pc::TextCursor& c) {
  return c.visible && c.row >= 0 && c.row < 25 && c.column >= 0 && c.column < 80;
}

bool SomeCharacterBlinks() {
  const uint8_t* text = pc::MemPtr(pc::kTextSeg, 0);
  // A cell is a character byte followed by its attribute byte, so the attributes are at the odd
  // offsets of the 80 * 25 * 2 = 4000 bytes.
  for (int i = 1; i < 4000; i += 2) {
    if (text[i] & 0x80) return true;
  }
  return false;
}

// The start of the next half of a blink of half_frames frames after frame.
int64_t NextHalf(int64_t frame, int64_t half_frames) {
  // Always later than the given frame, even on a boundary: with halves of 16 frames, frame 20
  // gives frame 32 and frame 32 gives frame 48, returned as nanoseconds.
  return (frame / half_frames + 1) * half_frames * pc::kFrameNs;
}

}  // namespace

DisplayState CaptureDisplay(int64_t now_ns) {
  DisplayState s;
  CaptureDisplay(now_ns, s);
  return s;
}

void CaptureDisplay(int64_t now_ns, DisplayState& s) {
  // The other mode's fields are zero already when the mode is the same.
  if (s.mode != pc::CurrentMode()) s = DisplayState{};
  s.mode = pc::CurrentMode();
  s.dac = pc::Dac();
  if (s.mode == pc::VideoMode::kGraphics) {
    std::memcpy(s.frame.data(), pc::MemPtr(pc::kFrameSeg, 0), s.frame.size());
    return;
  }
  std::memcpy(s.text.data(), pc::MemPtr(pc::kTextSeg, 0), s.text.size());
  s.attributes = pc::AttributeRegisters();
  const pc::TextCursor cursor = pc::Cursor();
  s.cursor_column = uint8_t(cursor.column);
  s.cursor_row = uint8_t(cursor.row);
  s.cursor_visible = cursor.visible;
  const int64_t frame = now_ns / pc::kFrameNs;
  // Held at false while the cursor is off the screen, so that two captures do not differ by a
  // phase nobody can see.
  s.cursor_shown = CursorOnScreen(cursor) && CursorShown(frame);
  // Held at true while no character has the blink bit, for the same reason.
  s.blinking_shown = !SomeCharacterBlinks() || BlinkingShown(frame);
}

std::array<uint8_t, 3> DacColour(int index) {
  const auto& dac = pc::Dac();
  std::array<uint8_t, 3> rgb;
  // The mask keeps the value in 0..63, so the result fits a byte: 63 becomes 255 and 32 becomes
  // 8160 / 63 = 129.
  for (int c = 0; c < 3; ++c) rgb[c] = uint8_t((dac[index * 3 + c] & 63) * 255 / 63);
  return rgb;
}

int64_t NextDisplayChange(int64_t now_ns) {
  if (pc::CurrentMode() == pc::VideoMode::kGraphics) return std::numeric_limits<int64_t>::max();
  const int64_t frame = now_ns / pc::kFrameNs;
  int64_t next = std::numeric_limits<int64_t>::max();
  if (CursorOnScreen(pc::Cursor())) next = NextHalf(frame, kCursorBlinkFrames);
  // The earlier of the two turns wins: at frame 20 the cursor turns at 24 and the characters at
  // 32, so the answer is 24.
  if (SomeCharacterBlinks()) next = std::min(next, NextHalf(frame, kCharBlinkFrames));
  return next;
}

TextColumns TextRowChanges(const DisplayState& a, const DisplayState& b, int row) {
  if (a.mode != b.mode || a.dac != b.dac || a.attributes != b.attributes) return kWholeTextRow;
  // One span, not a set: changes in columns 5 and 70 make the caller redraw everything from 5 to
  // 70. It starts empty, and stays so for an unchanged row.
  TextColumns columns;
  const uint8_t* line_a = &a.text[size_t(row) * 160];
  const uint8_t* line_b = &b.text[size_t(row) * 160];
  if (std::memcmp(line_a, line_b, 160) != 0) {
    for (int c = 0; c < 80; ++c) {
      if (line_a[c * 2] != line_b[c * 2] || line_a[c * 2 + 1] != line_b[c * 2 + 1]) columns.Add(c);
    }
  }
  if (a.cursor_column != b.cursor_column || a.cursor_row != b.cursor_row ||
      a.cursor_visible != b.cursor_visible || a.cursor_shown != b.cursor_shown) {
    // Both cells are needed when the cursor moved: the old one to erase it, the new one to draw
    // it. The column test keeps a cursor beyond the row out of the span.
    if (a.cursor_row == row && a.cursor_column < 80) columns.Add(a.cursor_column);
    if (b.cursor_row == row && b.cursor_column < 80) columns.Add(b.cursor_column);
  }
  if (a.blinking_shown != b.blinking_shown) {
    for (int c = 0; c < 80; ++c) {
      // The bit in either state is enough, since a blinking cell of one state may look different
      // in the other.
      if ((line_a[c * 2 + 1] | line_b[c * 2 + 1]) & 0x80) columns.Add(c);
    }
  }
  return columns;
}

void RenderTextRow(int64_t now_ns, bool show_cursor, int row, Image& img, TextColumns columns) {
  const int64_t frame = now_ns / pc::kFrameNs;
  const bool blink_on = BlinkingShown(frame);
  const bool cursor_on = show_cursor && CursorShown(frame);
  const auto& attr_regs = pc::AttributeRegisters();
  const Palette palette;
  const pc::TextCursor cursor = pc::Cursor();
  const uint8_t* text = pc::MemPtr(pc::kTextSeg, 0);
  // An empty span has first > last, so nothing is drawn.
  for (int col = columns.first; col <= columns.last; ++col) {
    const uint8_t ch = text[(row * 80 + col) * 2];
    const uint8_t attr = text[(row * 80 + col) * 2 + 1];
    // The background has only three bits because bit 7 is the blink bit. Attribute 9Eh is
    // foreground 14 on background 1, blinking.
    const int fg = attr_regs[attr & 15], bg = attr_regs[(attr >> 4) & 7];
    const bool hidden = (attr & 0x80) && !blink_on;
    const bool line_char = ch >= 0xC0 && ch <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      uint8_t bits = hidden ? 0 : host::kTextFont[ch][y];
      const bool is_cursor =
          cursor_on && cursor.visible && cursor.row == row && cursor.column == col && y >= 14;
      // Set after the hidden test, so the cursor still shows over a character that is in its
      // hidden half.
      if (is_cursor) bits = 0xFF;
      // The cursor fills all nine columns; a line-drawing character repeats its eighth pixel, bit
      // 0, so that horizontal lines join across cells.
      const bool ninth = is_cursor || (line_char && (bits & 1));
      for (int x = 0; x < 9; ++x) {
        const bool lit = x < 8 ? (bits & (0x80 >> x)) != 0 : ninth;
        palette.Put(&img.rgb[((row * 16 + y) * 720 + col * 9 + x) * 3], lit ? fg : bg);
      }
    }
  }
}

Image RenderDisplay(int64_t now_ns, bool show_cursor) {
  return pc::CurrentMode() == pc::VideoMode::kGraphics ? RenderGraphics()
                                                       : RenderText(now_ns, show_cursor);
}

}  // namespace host
