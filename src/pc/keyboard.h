#pragma once
// The BIOS keyboard buffer (40:1A head, 40:1C tail, words at 40:1E..40:3D)
// and the console library's key functions on top of it.
#include <cstdint>
#include <vector>

namespace pc {

// Host side: a key event enters the buffer as a BIOS word, ASCII code in the
// low byte and scan code in the high byte. A full buffer (15 keys) drops it.
// Returns false when it was dropped.
bool PushKey(uint8_t ascii, uint8_t scan);

// True when a key is waiting. A polling call: pumps the host, costs
// Costs::kKeyboardPoll, and unwinds on a quit request.
bool KeyPressed();
// Waits for a key and returns its ASCII code; for an extended key (ASCII 0)
// it returns 0 and the scan code on the next call. A polling call.
uint8_t ReadKey();

// The words waiting in the buffer, oldest first, left where they are. A head
// or tail pointer outside the buffer ends the walk.
std::vector<uint16_t> BufferedKeys();

}  // namespace pc
