#pragma once
// The escape interpreter behind the text-mode screens: a subset of the
// ANSI sequences of bulletin-board screens (cursor moves and positioning,
// clearing the screen or a line, colours and attributes, saving and
// restoring the cursor) and seven control characters, on the 80x25 text
// console. Whatever it does not recognise it writes out literally. Its state
// carries over from one screen to the next: colours, attributes, a saved
// position and even an unfinished sequence.
#include <cstdint>
#include <string_view>

#include "content/pstring.h"

struct AnsiStateRecord {
  PString<255> pending;  // the open sequence, from its escape byte; empty when none
  int16_t saved_row = -1;
  int16_t saved_column = -1;
  int16_t foreground = 7;  // PC colour; bold sets bit 3, blink bit 4
  int16_t background = 0;
  bool changed = false;  // attributes changed since the last character
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  int16_t parameter = 0;  // the last parameter taken off pending
  int16_t column = 0;     // the position of H/f, and the cursor a partial J keeps
  int16_t row = 0;
};
extern AnsiStateRecord AnsiState;

inline constexpr uint8_t kEscape = 27;
inline constexpr uint16_t kBellHz = 2000;
inline constexpr uint32_t kBellMs = 75;
// A sequence longer than this is written out literally.
inline constexpr int kMaxPendingLength = 50;
// The letters that end a sequence and run it.
inline constexpr std::string_view kAnsiCommands = "ABCDHJKfmsu";
// The text screen the pages are drawn on.
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Sets the initial state; the start-up calls it once.
void InitAnsiState();
// Feeds one byte of a text-mode page to the interpreter.
void AnsiPutChar(uint8_t ch);
// Writes one byte with the current attributes and the control bytes' handling.
void AnsiWriteChar(uint8_t ch);
// AnsiWriteChar for every byte of text.
void AnsiWriteText(std::string_view text);
// Takes the next parameter (at most two digits) off pending, or gives -1.
// A parameter of three digits writes pending and `command` out literally,
// empties pending and gives -1.
int16_t AnsiNextParameter(uint8_t command);
// A tab: the cursor to the next column that is a multiple of 8; from column
// 80, or landing on it, to column 1 of the next line.
void AnsiTab();
// A backspace: the character before the cursor erased and the cursor on it;
// at column 1 the last character of the line above.
void AnsiBackspace();
