#pragma once
// The mouse driver (int 33h). Whether one is installed is part of the
// machine configuration; a DOS program sees it through vector 33h: with a
// driver it points at the driver's entry in ROM, without one it is null.
//
// The driver keeps a position in its own coordinates, clamped to the ranges
// that services 7 and 8 set (initially 0..639 and 0..199, as a real driver
// reports mode 13h), and the button state.
#include <cstdint>

#include "pc/video.h"

namespace pc {

// int 33h with AX = service:
//   0  reset: AX = FFFFh and BX = 3 when installed; position to the middle
//   3  BX = buttons (bit 0 left, bit 1 right, bit 2 middle), CX = x, DX = y.
//      A polling call: pumps the host and unwinds on a quit request.
//   7  horizontal range CX..DX (swapped if reversed); the position is clamped
//   8  vertical range CX..DX
// Each call costs Costs::kMouseCall. Without a driver nothing happens.
void MouseInt(Regs& r);

// How the program turns driver coordinates into its cursor's hot spot:
// hot_x = x / divisor_x + hot_dx, hot_y = y / divisor_y + hot_dy. A program
// declares this once; hosts then place the pointer by the screen pixel
// under the hot spot (MoveMouseToPixel). Before any declaration divisor 2
// and 1, no offset: the driver's plain mode 13h mapping.
struct PointerMapping {
  int divisor_x = 2, hot_dx = 0;
  int divisor_y = 1, hot_dy = 0;
};
void SetPointerMapping(PointerMapping mapping);

// Host side: put the hot spot at screen pixel (x, y) (clamped to the ranges);
// set the buttons (bit 0 left).
void MoveMouseToPixel(int x, int y);
void SetMouseButtons(uint16_t buttons);
// A click: the buttons go down now and up again right after the next
// service 3 call has reported them down.
void ClickMouse(uint16_t buttons);
// A button let go: up at once if a service 3 call has seen it down since it
// was pressed, else right after the next one, so no click is lost between
// two polls.
void ReleaseMouse(uint16_t buttons);
// Host side: the number of service 3 calls so far (a click is released after
// the next poll has seen the button down).
uint64_t MousePollCount();

}  // namespace pc
