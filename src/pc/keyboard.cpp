/*
 * Keys travel through a ring of words in BIOS data memory: PushKey stores at the tail, ReadKey
 * takes from the head, and equal pointers mean empty. ReadKey waits by repeating KeyPressed, whose
 * poll lets the host run and deliver input. An extended key's scan code waits outside the ring, in
 * pending_scan.
 */
#include "pc/keyboard.h"

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {
namespace {
// The second half of an extended key, returned by the next ReadKey.
int pending_scan = -1;

// From 3Ch the sum is 3Eh, the end, so the next slot is 1Eh.
uint16_t NextSlot(uint16_t ofs) {
  ofs = uint16_t(ofs + 2);
  return ofs >= kKbdBufferEnd ? kKbdBufferStart : ofs;
}
}  // namespace

bool PushKey(uint8_t ascii, uint8_t scan) {
  const uint16_t tail = MemW(kBiosDataSeg, kKbdTail);
  // One of the 16 slots stays free, or a full ring would look empty.
  const uint16_t next = NextSlot(tail);
  if (next == MemW(kBiosDataSeg, kKbdHead)) return false;  // full: the BIOS beeps and drops it
  SetMemW(kBiosDataSeg, tail, uint16_t(ascii | (scan << 8)));
  SetMemW(kBiosDataSeg, kKbdTail, next);
  return true;
}

bool KeyPressed() {
  Charge(Costs::kKeyboardPoll);
  PollPoint();
  const bool waiting =
      pending_scan >= 0 || MemW(kBiosDataSeg, kKbdHead) != MemW(kBiosDataSeg, kKbdTail);
  // The host may push a key during this call; the next poll sees it.
  if (!waiting) dev::KeyboardFoundNothing();
  return waiting;
}

uint8_t ReadKey() {
  if (pending_scan >= 0) {
    const uint8_t scan = uint8_t(pending_scan);
    pending_scan = -1;
    return scan;
  }
  while (!KeyPressed()) {
  }
  const uint16_t head = MemW(kBiosDataSeg, kKbdHead);
  const uint16_t word = MemW(kBiosDataSeg, head);
  SetMemW(kBiosDataSeg, kKbdHead, NextSlot(head));
  const uint8_t ascii = uint8_t(word);
  // Word 4800h returns 0 now and 48h next time.
  if (ascii == 0) pending_scan = word >> 8;
  return ascii;
}

std::vector<uint16_t> BufferedKeys() {
  std::vector<uint16_t> words;
  uint16_t head = MemW(kBiosDataSeg, kKbdHead);
  const uint16_t tail = MemW(kBiosDataSeg, kKbdTail);
  // The limit of 16 ends the walk when an odd tail is never met.
  while (head != tail && head >= kKbdBufferStart && head < kKbdBufferEnd && words.size() < 16) {
    words.push_back(MemW(kBiosDataSeg, head));
    head = NextSlot(head);
  }
  return words;
}

namespace dev {
void ResetKeyboard() {
  pending_scan = -1;
  SetMemW(kBiosDataSeg, kKbdHead, kKbdBufferStart);
  SetMemW(kBiosDataSeg, kKbdTail, kKbdBufferStart);
}
}  // namespace dev
}  // namespace pc
