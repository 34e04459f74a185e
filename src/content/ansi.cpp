#include "content/ansi.h"

#include <algorithm>
#include <string>

#include "pc/console.h"
#include "pc/timing.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
AnsiStateRecord AnsiState;

namespace {

// ANSI colour index 0..7 as PC colour numbers.
constexpr int16_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsDigit(uint8_t ch) {
  return ch >= '0' && ch <= '9';
}
bool IsCommand(uint8_t ch) {
  return kAnsiCommands.find(char(ch)) != std::string_view::npos;
}

// Writes pending with `tail` behind it literally and closes the sequence.
void WriteOutPending(std::string_view tail) {
  std::string text = AnsiState.pending.Str();
  text += tail;
  AnsiState.pending.Clear();
  AnsiWriteText(text);
}

void ResetAttributes() {
  AnsiState.foreground = 7;
  AnsiState.background = 0;
  AnsiState.bold = false;
  AnsiState.blink = false;
  AnsiState.reverse = false;
}

void SetGraphicsRendition() {
  if (AnsiState.pending.View() == "\x1b[") ResetAttributes();
  for (int16_t p = AnsiNextParameter('m'); p != -1; p = AnsiNextParameter('m')) {
    AnsiState.parameter = p;
    if (p == 0) ResetAttributes();
    if (p == 1) AnsiState.bold = true;
    if (p == 5) AnsiState.blink = true;
    if (p == 7) AnsiState.reverse = true;
    if (p >= 30 && p <= 37) AnsiState.foreground = kPcColour[p - 30];
    if (p >= 40 && p <= 47) AnsiState.background = kPcColour[p - 40];
    if (p == 1 || p == 5 || p == 7 || (p >= 30 && p <= 47)) AnsiState.changed = true;
  }
}

// Clears rows top..bottom whole and puts the cursor back.
void ClearRows(int top, int bottom) {
  AnsiState.column = int16_t(pc::WhereX());
  AnsiState.row = int16_t(pc::WhereY());
  pc::Window(1, top, kScreenColumns, bottom);
  pc::TextBackground(0);
  pc::ClrScr();
  pc::Window(1, 1, kScreenColumns, kScreenRows);
  pc::GotoXY(AnsiState.column, AnsiState.row);
}

// The cursor is read after the parameters: a literal write-out of a
// three-digit parameter has moved it by then.
void RunCommand(uint8_t command) {
  switch (command) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      int16_t n = AnsiNextParameter(command);
      if (n == -1) n = 1;  // only a missing parameter defaults to 1: ESC[0A stays put
      AnsiState.parameter = n;
      const int x = pc::WhereX();
      const int y = pc::WhereY();
      if (command == 'A') pc::GotoXY(x, std::max(1, y - n));
      if (command == 'B') pc::GotoXY(x, std::min(kScreenRows, y + n));
      if (command == 'C') pc::GotoXY(std::min(kScreenColumns, x + n), y);
      if (command == 'D') pc::GotoXY(std::max(1, x - n), y);
      break;
    }
    case 'H':
    case 'f': {
      AnsiState.row = std::max<int16_t>(1, AnsiNextParameter(command));
      AnsiState.column = std::max<int16_t>(1, AnsiNextParameter(command));
      if (AnsiState.column <= kScreenColumns && AnsiState.row <= kScreenRows) {
        pc::GotoXY(AnsiState.column, AnsiState.row);
      }
      break;
    }
    case 'J': {
      const int16_t n = AnsiNextParameter(command);
      AnsiState.parameter = n;
      if (n == 2) {
        pc::TextBackground(0);
        pc::ClrScr();
      }
      if (n == 0) ClearRows(pc::WhereY(), kScreenRows);
      if (n == 1) ClearRows(1, pc::WhereY());
      break;
    }
    case 'K':
      pc::TextBackground(0);
      pc::ClrEol();
      break;
    case 'm':
      SetGraphicsRendition();
      break;
    case 's':
      AnsiState.saved_row = int16_t(pc::WhereY());
      AnsiState.saved_column = int16_t(pc::WhereX());
      break;
    case 'u':
      if (AnsiState.saved_row != -1) pc::GotoXY(AnsiState.saved_column, AnsiState.saved_row);
      AnsiState.saved_row = -1;
      AnsiState.saved_column = -1;
      break;
    default:
      break;
  }
}

}  // namespace

void InitAnsiState() {
  AnsiState = AnsiStateRecord{};
}

void AnsiPutChar(uint8_t ch) {
  AnsiStateRecord& s = AnsiState;
  const std::string_view escape("\x1b", 1);
  if (ch != kEscape && s.pending.Empty()) {
    AnsiWriteChar(ch);
  } else if (ch == kEscape) {
    if (s.pending.Empty()) {
      s.pending.Assign(escape);
    } else {
      WriteOutPending(escape);  // a second escape byte starts no sequence
    }
  } else if (s.pending.View() == escape) {
    if (ch == '[') {
      s.pending.Append("[");
    } else {
      WriteOutPending(std::string{char(ch)});
    }
  } else if (ch == '[' || (!IsDigit(ch) && ch != ';' && !IsCommand(ch))) {
    WriteOutPending(std::string{char(ch)});
  } else if (IsCommand(ch)) {
    RunCommand(ch);
    s.pending.Clear();
  } else {
    s.pending.Append(std::string{char(ch)});
    if (s.pending.length > kMaxPendingLength) WriteOutPending({});
  }
}

void AnsiWriteChar(uint8_t ch) {
  AnsiStateRecord& s = AnsiState;
  if (s.changed) {
    if (s.bold) s.foreground = int16_t(s.foreground | 8);
    if (s.blink) s.foreground = int16_t(s.foreground | 16);
    // Kept on purpose: every attribute change while reverse is on exchanges
    // the colours once more, so reverse toggles with each change.
    if (s.reverse) std::swap(s.foreground, s.background);
    s.changed = false;
  }
  pc::TextColor(uint8_t(s.foreground));
  pc::TextBackground(uint8_t(s.background));
  switch (ch) {
    case 7:
      pc::Sound(kBellHz);
      pc::Delay(kBellMs);
      pc::NoSound();
      break;
    case 8:
      AnsiBackspace();
      break;
    case 9:
      AnsiTab();
      break;
    case 10:
    case 13:
      // A line scrolled in at the bottom is blank on black.
      pc::TextBackground(0);
      pc::WriteChar(ch);
      break;
    case 11:
      pc::GotoXY(1, 1);
      break;
    case 12:
      pc::TextBackground(0);
      pc::ClrScr();
      break;
    default:
      pc::WriteChar(ch);
      break;
  }
}

void AnsiWriteText(std::string_view text) {
  for (const char c : text) AnsiWriteChar(uint8_t(c));
}

int16_t AnsiNextParameter(uint8_t command) {
  PString<255>& p = AnsiState.pending;
  const std::string_view v = p.View();
  // Positions from 3 on (index 2): the digits and semicolons of the sequence.
  if (v.size() < 3 || v.find_first_of("0123456789", 2) == std::string_view::npos) return -1;
  std::string rest(v.substr(2));
  if (rest[0] == ';') {
    rest.erase(0, 1);
    p.Assign(std::string(v.substr(0, 2)) + rest);
    return 0;
  }
  size_t n = 1;
  while (n < rest.size() && n < 3 && IsDigit(uint8_t(rest[n]))) ++n;
  if (n == 3) {
    WriteOutPending(std::string{char(command)});
    return -1;
  }
  const int16_t value = int16_t(std::stoi(rest.substr(0, n)));
  rest.erase(0, n);
  if (!rest.empty() && rest[0] == ';') rest.erase(0, 1);
  p.Assign(std::string(v.substr(0, 2)) + rest);
  return value;
}

void AnsiTab() {
  int x = pc::WhereX();
  if (x < kScreenColumns) {
    do {
      ++x;
    } while (x % 8 != 0);
  }
  if (x == kScreenColumns) x = 1;
  pc::GotoXY(x, pc::WhereY());
  if (x == 1) pc::WriteLn();
}

void AnsiBackspace() {
  const int x = pc::WhereX();
  const int y = pc::WhereY();
  if (x > 1) {
    pc::Write("\b \b");
  } else if (y > 1) {
    // The space at column 80 wraps the cursor to the row it started on.
    pc::GotoXY(kScreenColumns, y - 1);
    pc::WriteChar(' ');
    pc::GotoXY(kScreenColumns, y - 1);
  }
}
