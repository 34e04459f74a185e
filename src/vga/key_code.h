#pragma once
// Key codes: one key press or click as a 16-bit code. 1..255 a character
// with a..z upper-cased, 256..510 an extended key as 255 + its scan code,
// 27 Escape (also every "Quit" and "Back" button), 0 nothing. Menu items,
// click regions and the page viewer all speak them.
#include <cstdint>

using KeyCode = uint16_t;

constexpr KeyCode ExtendedKey(uint8_t scan) {
  return KeyCode(255 + scan);
}

inline constexpr KeyCode kNoKey = 0;
inline constexpr KeyCode kKeyEscape = 27;
inline constexpr KeyCode kKeyAltQ = ExtendedKey(16);
inline constexpr KeyCode kKeyAltE = ExtendedKey(18);
inline constexpr KeyCode kKeyUp = ExtendedKey(72);
inline constexpr KeyCode kKeyPageUp = ExtendedKey(73);
inline constexpr KeyCode kKeyDown = ExtendedKey(80);
inline constexpr KeyCode kKeyPageDown = ExtendedKey(81);

// Waits for a key and returns its code; an extended key takes both of its
// reads. A polling call, like the keyboard reads it is made of.
KeyCode ReadKeyCode();
