#pragma once
// I/O ports of the emulated PC. Every access costs Costs::kPortAccess.
//
//   20h        interrupt controller command: 20h = end of interrupt (see interrupts.h)
//   21h        interrupt controller mask register (bit n set = IRQ n masked)
//   40h        interval timer channel 0 data (divisor, low byte then high byte)
//   43h        interval timer control; 36h = channel 0, low/high, mode 3, binary
//   3C7h       DAC read index (then read red, green, blue at 3C9h)
//   3C8h       DAC write index (then write red, green, blue at 3C9h; 6 bits each,
//              the index advances after every third component)
//   3C9h       DAC data
//   3DAh       input status 1: bit 3 during vertical retrace, bit 0 during blanking;
//              reading it is a polling call (the host is pumped, a quit unwinds)
//   base+06h   Sound Blaster DSP reset (write 1, then 0)
//   base+0Ah   DSP read data (AAh after a reset)
//   base+0Ch   DSP write command/data; reading: bit 7 set while busy
//   base+0Eh   DSP read-buffer status: bit 7 set while a byte waits at base+0Ah
// The DSP's base is set by the machine configuration (210h..260h) or absent.
// Every other port reads FFh and ignores writes.
#include <cstdint>

namespace pc {

uint8_t In(uint16_t port);
void Out(uint16_t port, uint8_t value);

}  // namespace pc
