#pragma once
// The VGA's 8x16 text font, one cell per code page 437 character; bit 7 of
// a row byte is the leftmost pixel.
#include <cstdint>

namespace host {
extern const uint8_t kTextFont[256][16];
}
