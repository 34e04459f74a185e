#pragma once
// The 80x25 colour text console, with the behaviour of a DOS text-console
// library writing straight into the text buffer at B800:0000.
//
// Coordinates are 1-based and relative to the current window. TextAttr is
// the attribute written with each character: foreground in bits 0..3,
// background in bits 4..6, blink in bit 7.
#include <cstdint>
#include <string_view>

namespace pc {

// Resets the console to the full screen, attribute 07h, cursor where the
// BIOS has it (the console's "made ready" at program start).
void ConsoleInit();

// Colour 0..15 sets the foreground; a value above 15 is (colour AND 15) with
// the blink bit set.
void TextColor(uint8_t colour);
// Background: colour AND 7.
void TextBackground(uint8_t colour);
uint8_t TextAttr();
void SetTextAttr(uint8_t attr);

// Window(left, top, right, bottom) in absolute 1-based screen coordinates;
// invalid windows are ignored. The cursor goes to the window's top left.
void Window(int left, int top, int right, int bottom);
// Clears the window with the current attribute; cursor to its top left.
void ClrScr();
// Clears from the cursor to the window's right edge.
void ClrEol();
// Moves the cursor within the window; positions outside it are ignored.
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// Writes one character: CR to column 1, LF one row down, BS one column left
// (not past column 1), BEL sounds the speaker (800 Hz for 200 ms), anything
// else is stored with TextAttr and advances the cursor. Past the window's
// right edge the cursor wraps to the next row; below its last row the window
// scrolls up one row and the new row is blank in TextAttr.
void WriteChar(uint8_t ch);
void Write(std::string_view text);
// Write(text), then CR LF.
void WriteLn(std::string_view text = {});

}  // namespace pc
