#pragma once
// The Sound Blaster DSP, as far as direct mode needs it: reset and its AAh
// answer, the busy bit, and the commands D1h (speaker on), 40h + time
// constant, 10h + one unsigned 8-bit sample for direct output. Each direct
// output byte goes to the host with the machine time it was written at.
#include <cstdint>

namespace pc {

// True once D1h has been written since the last reset.
bool BlasterSpeakerOn();
// The last time constant written with 40h.
uint8_t BlasterTimeConstant();
// Fault injection for tests: the DSP reads busy until machine time ns, as a
// card that stops taking bytes for a while.
void HoldBlasterBusy(int64_t until_ns);
// How long the DSP reads busy after a byte is written to it.
inline constexpr int64_t kDspBusyNs = 2'500;
// How long after a reset the AAh answer is ready.
inline constexpr int64_t kDspResetNs = 20'000;

}  // namespace pc
