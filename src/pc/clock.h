#pragma once
// Machine time: one clock for the whole emulated PC, in nanoseconds since
// power-on. It moves only when the program waits or when an operation that
// took time on a real PC is charged for (see the cost table below). The
// timer interrupt falls due by this clock; hosts are synchronised to it.
#include <cstdint>

namespace pc {

// What things cost, in nanoseconds of machine time: figures of an ISA-bus
// 386/486 PC. A loop that polls the retrace or the keyboard therefore moves
// time on by the cost of its polls, as on the real machine.
struct Costs {
  static constexpr int64_t kPortAccess = 1'000;        // one In or Out over the ISA bus
  static constexpr int64_t kVideoBiosCall = 30'000;    // int 10h palette service
  static constexpr int64_t kModeSet = 5'000'000;       // int 10h mode set
  static constexpr int64_t kMouseCall = 20'000;        // int 33h service
  static constexpr int64_t kKeyboardPoll = 10'000;     // KeyPressed / ReadKey: an int 16h call
  static constexpr int64_t kConsoleChar = 5'000;       // one character through the console
  static constexpr int64_t kDosCall = 200'000;         // open, close, seek, delete
  static constexpr int64_t kDiskBytesPerMs = 500'000;  // block read and write throughput
};

// Current machine time.
int64_t Now();
// Charges ns of machine time for work done. Due timer interrupts are
// delivered on the way (when interrupts are enabled and IRQ 0 unmasked) and
// the host is synchronised, but nothing here unwinds for a quit request.
void Charge(int64_t ns);
// Waits ns of machine time, like a busy-wait. This is a polling call: a
// quit request from the host unwinds from here (see machine.h).
void WaitFor(int64_t ns);

// Frames of the VGA in mode 13h and text mode: 70.086 Hz.
inline constexpr int64_t kFrameNs = 14'268'185;
// Vertical retrace at the end of every frame, about two scan lines.
inline constexpr int64_t kRetraceNs = 64'000;
// Vertical blanking around the retrace (input status bit 0 during it).
inline constexpr int64_t kBlankNs = 1'100'000;

}  // namespace pc
