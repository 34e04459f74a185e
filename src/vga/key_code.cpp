/*
 * Builds one code from a first read and, after a zero, a second.
 */
#include "vga/key_code.h"

#include "pc/keyboard.h"

KeyCode ReadKeyCode() {
  uint8_t ch = pc::ReadKey();
  if (ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 32);
  return ch != 0 ? ch : ExtendedKey(pc::ReadKey());
}
