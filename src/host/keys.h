#pragma once
// Keys as the BIOS delivers them: an ASCII code and a scan code (US layout).
#include <cstdint>
#include <string_view>

namespace host {

struct BiosKey {
  uint8_t ascii = 0, scan = 0;
};

// A named key: esc, enter, space, tab, backspace, up, down, left, right,
// pgup, pgdn, home, end, ins, del, f1..f12, alt+a..alt+z. False for others.
bool KeyByName(std::string_view name, BiosKey& key);
// The key that types a printable ASCII character (32..126) on a US keyboard.
bool KeyForChar(uint8_t ch, BiosKey& key);
// A character typed as text (a Unicode code point, as a browser reports it):
// its code page 437 byte, with the scan code of its US key where it has one
// and 0 where it has none (an accented letter, a box-drawing character).
// False for a character code page 437 lacks, and for controls.
bool KeyForTyped(char32_t code_point, BiosKey& key);
// The scan code of a letter a..z (for Alt and Ctrl combinations).
uint8_t LetterScan(char letter);
// The key a word of a text screen offers, as DOS programs marked their keys
// with a bracketed character ("[M]ouse" offers 'm', "[N]one" 'n'): the
// word (the run of non-blank characters) of row at column, which a reader
// tapped. Letters come as lower case, as typed. 0 on a blank or a word
// that offers no key.
char OfferedKey(std::string_view row, int column);

}  // namespace host
