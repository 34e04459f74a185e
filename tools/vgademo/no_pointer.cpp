// The demonstration has no mouse: the pointer that the VGA code asks about
// stays off the screen, in the top-left corner, and hiding it does nothing.
#include "menu/pointer.h"

bool UseMouse = false;
int16_t PointerX = 0, PointerY = 10;
int16_t CursorX = 0, CursorY = 10;
uint8_t SaveUnder[121] = {};

KeyCode PollPointer(PollMode) {
  return 0;
}
