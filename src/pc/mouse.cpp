/*
 * Emulates the mouse driver behind int 33h. Host calls change the position and buttons in one
 * shared state, and the program sees them through service 3, which also carries out button
 * releases that had to wait for a poll. The position is held in driver coordinates, inside the
 * current ranges. ResetMouse starts everything over and sets vector 33h.
 */
#include "pc/mouse.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {
namespace {

struct Mouse {
  bool installed = false;
  int x = 320, y = 100;
  int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
  uint16_t buttons = 0;
  uint64_t polls = 0;
  uint16_t release_after_poll = 0;
  uint16_t seen_down = 0;                         // buttons a service 3 call has reported down
  uint16_t answer[3] = {0xFFFF, 0xFFFF, 0xFFFF};  // buttons, x, y of the last service 3 call
  PointerMapping mapping;
};
Mouse mouse;

void Clamp() {
  mouse.x = std::clamp(mouse.x, mouse.min_x, mouse.max_x);
  mouse.y = std::clamp(mouse.y, mouse.min_y, mouse.max_y);
}

// The words count as signed, so FFFFh is -1, and may come in either order: 300 and 20 give
// 20..300. The position is clamped at once, since it may now lie outside.
void SetRange(int& lo, int& hi, uint16_t a, uint16_t b) {
  lo = std::min<int16_t>(int16_t(a), int16_t(b));
  hi = std::max<int16_t>(int16_t(a), int16_t(b));
  Clamp();
}

}  // namespace

void MouseInt(Regs& r) {
  if (!mouse.installed) return;
  Charge(Costs::kMouseCall);
  switch (r.ax) {
    case 0:
      r.ax = 0xFFFF;
      r.bx = 3;
      mouse.x = (mouse.min_x + mouse.max_x) / 2;
      mouse.y = (mouse.min_y + mouse.max_y) / 2;
      break;
    case 3:
      // Synchronise before reading the state; a pending quit throws here, with the answer
      // registers still untouched.
      PollPoint();
      ++mouse.polls;
      r.bx = mouse.buttons;
      mouse.seen_down |= mouse.buttons;
      // Pending releases take effect only after BX is filled: a left click reports BX = 1 now and
      // 0 at the next poll.
      mouse.buttons &= uint16_t(~mouse.release_after_poll);
      mouse.seen_down &= mouse.buttons;
      mouse.release_after_poll = 0;
      r.cx = uint16_t(mouse.x);
      r.dx = uint16_t(mouse.y);
      if (r.bx == mouse.answer[0] && r.cx == mouse.answer[1] && r.dx == mouse.answer[2]) {
        dev::PollRepeated();
      }
      mouse.answer[0] = r.bx;
      mouse.answer[1] = r.cx;
      mouse.answer[2] = r.dx;
      break;
    case 7:
      SetRange(mouse.min_x, mouse.max_x, r.cx, r.dx);
      break;
    case 8:
      SetRange(mouse.min_y, mouse.max_y, r.cx, r.dx);
      break;
    default:
      break;
  }
}

void SetPointerMapping(PointerMapping mapping) {
  mouse.mapping = mapping;
}

void MoveMouseToPixel(int x, int y) {
  // The inverse of the PointerMapping formula: with divisor 2 and no offset, pixel 100 becomes
  // 200, which the program divides back to 100.
  mouse.x = (x - mouse.mapping.hot_dx) * mouse.mapping.divisor_x;
  mouse.y = (y - mouse.mapping.hot_dy) * mouse.mapping.divisor_y;
  Clamp();
}

void SetMouseButtons(uint16_t buttons) {
  mouse.seen_down &= buttons;
  mouse.buttons = buttons;
  mouse.release_after_poll = 0;
}

void ReleaseMouse(uint16_t buttons) {
  const uint16_t now = uint16_t(buttons & mouse.seen_down);
  mouse.buttons &= uint16_t(~now);
  mouse.seen_down &= uint16_t(~now);
  mouse.release_after_poll |= uint16_t(buttons & ~now & mouse.buttons);
}

void ClickMouse(uint16_t buttons) {
  mouse.seen_down &= uint16_t(~buttons);
  mouse.buttons |= buttons;
  mouse.release_after_poll = buttons;
}
uint64_t MousePollCount() {
  return mouse.polls;
}

namespace dev {
void ResetMouse(bool installed) {
  // The pointer mapping and the poll count are reset too, so a mapping has to be declared after
  // this call.
  mouse = Mouse{};
  mouse.installed = installed;
  if (installed) {
    Mem(kRomSeg, kMouseEntry) = 0xEA;  // the driver's entry: not an IRET
    SetIntVec(0x33, FarPtr{kRomSeg, kMouseEntry});
  } else {
    SetIntVec(0x33, FarPtr{});
  }
}
}  // namespace dev
}  // namespace pc
