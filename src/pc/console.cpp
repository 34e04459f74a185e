/*
 * Keeps a window and an attribute in con and writes characters with them straight into text
 * memory. The cursor is not stored here: operations read it through Cursor and hand the new place
 * back through SetCursor. WriteChar does the work for Write and WriteLn, moving a local copy of
 * the cursor and leaving row overflow to NewRow. Window edges are held 0-based, while callers
 * count from 1.
 */
#include "pc/console.h"

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/memory.h"
#include "pc/timing.h"
#include "pc/video.h"

namespace pc {
namespace {

struct Console {
  int left = 0, top = 0, right = 79, bottom = 24;  // 0-based, inclusive
  uint8_t attr = 0x07;
};
Console con;

uint8_t* Cell(int column, int row) {
  return MemPtr(kTextSeg, uint16_t((row * 80 + column) * 2));
}

void FillRow(int row, int from, int to) {
  for (int c = from; c <= to; ++c) {
    Cell(c, row)[0] = ' ';
    Cell(c, row)[1] = con.attr;
  }
}

void ScrollUp() {
  // Rows are copied from the top down so that each is read before it is overwritten. A one-row
  // window copies nothing and is only blanked.
  for (int r = con.top; r < con.bottom; ++r) {
    for (int c = con.left; c <= con.right; ++c) {
      Cell(c, r)[0] = Cell(c, r + 1)[0];
      Cell(c, r)[1] = Cell(c, r + 1)[1];
    }
  }
  FillRow(con.bottom, con.left, con.right);
}

void NewRow(TextCursor& cur) {
  if (++cur.row > con.bottom) {
    cur.row = con.bottom;
    ScrollUp();
  }
}

}  // namespace

void ConsoleInit() {
  con = Console{};
  con.attr = 0x07;
}

void TextColor(uint8_t colour) {
  // Keeps the background but replaces the blink bit: 20 gives foreground 4 with blink, 4 gives it
  // without.
  con.attr = uint8_t((con.attr & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}
void TextBackground(uint8_t colour) {
  con.attr = uint8_t((con.attr & 0x8F) | ((colour & 7) << 4));
}
uint8_t TextAttr() {
  return con.attr;
}
void SetTextAttr(uint8_t attr) {
  con.attr = attr;
}

void Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > 80 || bottom > 25 || left > right || top > bottom) return;
  con.left = left - 1;
  con.top = top - 1;
  con.right = right - 1;
  con.bottom = bottom - 1;
  SetCursor(con.left, con.top);
}

void ClrScr() {
  for (int r = con.top; r <= con.bottom; ++r) FillRow(r, con.left, con.right);
  SetCursor(con.left, con.top);
}

void ClrEol() {
  const TextCursor cur = Cursor();
  FillRow(cur.row, cur.column, con.right);
}

void GotoXY(int x, int y) {
  const int column = con.left + x - 1, row = con.top + y - 1;
  if (x < 1 || y < 1 || column > con.right || row > con.bottom) return;
  SetCursor(column, row);
}

int WhereX() {
  return Cursor().column - con.left + 1;
}
int WhereY() {
  return Cursor().row - con.top + 1;
}

void WriteChar(uint8_t ch) {
  Charge(Costs::kConsoleChar);
  TextCursor cur = Cursor();
  switch (ch) {
    case 7:
      // The bell returns without SetCursor, as it moves nothing.
      Sound(800);
      Delay(200);
      NoSound();
      return;
    case 8:
      if (cur.column > con.left) --cur.column;
      break;
    case 10:
      // A line feed keeps the column, so WriteLn sends a CR as well.
      NewRow(cur);
      break;
    case 13:
      cur.column = con.left;
      break;
    default:
      Cell(cur.column, cur.row)[0] = ch;
      Cell(cur.column, cur.row)[1] = con.attr;
      if (++cur.column > con.right) {
        cur.column = con.left;
        NewRow(cur);
      }
      break;
  }
  SetCursor(cur.column, cur.row);
}

void Write(std::string_view text) {
  for (char c : text) WriteChar(uint8_t(c));
}

void WriteLn(std::string_view text) {
  Write(text);
  WriteChar(13);
  WriteChar(10);
}

namespace dev {
void ResetConsole() {
  ConsoleInit();
}
}  // namespace dev
}  // namespace pc
