#pragma once
// The escapes inside texts drawn on the VGA screen: 0xFA and a digit sets
// the text colour number, 0xFB and a digit the font style (1 = 5x5,
// 2 = 6x6). They take no screen space; review extracts remove them. Used by
// the program and by the tools that write its texts.
#include <cstdint>
#include <string>

inline constexpr uint8_t kColourEscape = 0xFA;
inline constexpr uint8_t kStyleEscape = 0xFB;

// The colour escape for colour `digit`: 0xFA and the digit character.
inline std::string ColourEscape(int digit) {
  return {char(kColourEscape), char('0' + digit)};
}
