#pragma once
// Interrupt vectors, CLI/STI, the interrupt controller and the timer's IRQ 0.
//
// Vectors live in the vector table at 0000:0000 as far pointers. A handler
// written in C++ is installed with SetIntVec(n, handler): it gets a stub
// address in the ROM area, and that far pointer is what the table holds and
// what GetIntVec returns, so a saved vector can be put back later.
//
// IRQ 0 falls due at the interval timer's rate (1193182 / divisor per second,
// divisor 0 meaning 65536) by machine time. It is delivered through vector
// 08h when interrupts are enabled, IRQ 0 is unmasked at port 21h and no
// IRQ 0 is still in service (the handler ends service by writing 20h to port
// 20h). One that falls due while it cannot be delivered stays pending (one
// at most, as in the controller's request register) and is delivered as soon
// as it can be. A handler runs with interrupts disabled, on the program
// thread (headless) or on the audio thread (desktop host).
//
// At power-on vector 08h points at the BIOS timer handler, which counts the
// ticks at 40:6C and acknowledges the controller; the mask is B8h (IRQ 0, 1,
// 2 and 6 enabled); the timer divisor is 65536.
#include <cstdint>

namespace pc {

// The interval timer's input clock, in Hz.
inline constexpr uint32_t kPitHz = 1193182;

struct FarPtr {
  uint16_t seg = 0;
  uint16_t ofs = 0;
  bool operator==(const FarPtr&) const = default;
};

using InterruptHandler = void (*)();

// Points vector n at a C++ handler.
void SetIntVec(uint8_t n, InterruptHandler handler);
// Puts a far pointer into vector n (a saved vector, or null).
void SetIntVec(uint8_t n, FarPtr vector);
FarPtr GetIntVec(uint8_t n);

// CLI and STI. EnableInterrupts delivers an interrupt that fell due meanwhile.
// On the desktop host they are the audio device's lock.
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();

// The interval timer's current divisor (1..65536) and the count of IRQ 0
// deliveries so far (for tests and hosts).
uint32_t TimerDivisor();
uint64_t TimerInterruptCount();

}  // namespace pc
