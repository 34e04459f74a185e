/*
 * Defines plain pointer state and a poll that counts hide requests, returning 0.
 */
#include "pointer_double.h"

int PointerHideCount = 0;

bool UseMouse = false;
int16_t PointerX = 0, PointerY = 0;
int16_t CursorX = 0, CursorY = 0;
uint8_t SaveUnder[121] = {};

KeyCode PollPointer(PollMode mode) {
  if (mode == PollMode::kHide) ++PointerHideCount;
  return 0;
}
