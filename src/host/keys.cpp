/*
 * Finds the ASCII and scan code of a key from its name, its character or a word on the screen.
 * Names are looked up in a table; characters are searched for in strings laid out like the
 * keyboard's rows, where the position gives the scan code. KeyForTyped builds on KeyForChar.
 */
#include "host/keys.h"

#include <cstring>
#include <string>

#include "host/cp437.h"

namespace host {
namespace {

struct Named {
  const char* name;
  BiosKey key;
};
constexpr Named kNamed[] = {
    {"esc", {27, 0x01}},      {"enter", {13, 0x1C}}, {"space", {32, 0x39}}, {"tab", {9, 0x0F}},
    {"backspace", {8, 0x0E}}, {"up", {0, 0x48}},     {"down", {0, 0x50}},   {"left", {0, 0x4B}},
    {"right", {0, 0x4D}},     {"pgup", {0, 0x49}},   {"pgdn", {0, 0x51}},   {"home", {0, 0x47}},
    {"end", {0, 0x4F}},       {"ins", {0, 0x52}},    {"del", {0, 0x53}},    {"f11", {0, 0x85}},
    {"f12", {0, 0x86}},
};

// Scan codes of the main block, by unshifted and shifted character.
constexpr const char* kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
// Each character must stand at the index of its unshifted partner in kRows, as both share one scan
// code.
constexpr const char* kShiftedRows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                        "ZXCVBNM<>?"};
// Codes rise by one along a row: 'w', at index 1 of the second, is 0x10 + 1 = 0x11.
constexpr uint8_t kRowStart[] = {0x02, 0x10, 0x1E, 0x2C};

}  // namespace

uint8_t LetterScan(char letter) {
  for (int row = 1; row < 4; ++row) {
    if (const char* p = std::strchr(kRows[row], letter))
      return uint8_t(kRowStart[row] + (p - kRows[row]));
  }
  return 0;
}

char OfferedKey(std::string_view row, int column) {
  const auto blank = [&](int i) { return row[size_t(i)] == ' ' || row[size_t(i)] == '\0'; };
  if (column < 0 || column >= int(row.size()) || blank(column)) return 0;
  int first = column, last = column;
  while (first > 0 && !blank(first - 1)) --first;
  while (last + 1 < int(row.size()) && !blank(last + 1)) ++last;
  // Exactly one character must stand between the brackets: "[Esc]" offers nothing. The first such
  // group in the word wins.
  for (int i = first; i + 2 <= last; ++i) {
    const char c = row[size_t(i + 1)];
    if (row[size_t(i)] == '[' && row[size_t(i + 2)] == ']' && c > ' ' && c < 127 && c != '[' &&
        c != ']') {
      return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
  }
  return 0;
}

bool KeyByName(std::string_view name, BiosKey& key) {
  for (const Named& n : kNamed) {
    if (name == n.name) {
      key = n.key;
      return true;
    }
  }
  for (int n = 1; n <= 10; ++n) {
    if (name == "f" + std::to_string(n)) {
      // F1 is 0x3B and F10 0x44. F11 and F12 do not follow on, so they stand in kNamed.
      key = BiosKey{0, uint8_t(0x3A + n)};
      return true;
    }
  }
  if (name.size() == 5 && name.substr(0, 4) == "alt+" && name[4] >= 'a' && name[4] <= 'z') {
    key = BiosKey{0, LetterScan(name[4])};
    return true;
  }
  return false;
}

bool KeyForTyped(char32_t code_point, BiosKey& key) {
  uint8_t byte = 0;
  if (!Cp437ForUnicode(code_point, byte)) return false;
  if (!KeyForChar(byte, key)) key = BiosKey{byte, 0};
  return true;
}

bool KeyForChar(uint8_t ch, BiosKey& key) {
  if (ch == ' ') return KeyByName("space", key);
  // 0x2B lies between the rows: the third ends at 0x29 and the fourth starts at 0x2C.
  if (ch == '\\' || ch == '|') {
    key = BiosKey{ch, 0x2B};
    return true;
  }
  for (int row = 0; row < 4; ++row) {
    for (const char* rows : {kRows[row], kShiftedRows[row]}) {
      // ch is tested as well because strchr also finds the terminating zero.
      if (const char* p = std::strchr(rows, ch); p && ch) {
        key = BiosKey{ch, uint8_t(kRowStart[row] + (p - rows))};
        return true;
      }
    }
  }
  return false;
}

}  // namespace host
