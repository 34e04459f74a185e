#pragma once
// Conventional memory of the emulated PC: 1 MiB addressed as segment:offset.
//
// Fixed areas, as on a real PC:
//   0000:0000  interrupt vector table, 256 far pointers (offset word, then segment word)
//   0040:0000  BIOS data area: keyboard buffer head (40:1A), tail (40:1C), 16 words of
//              buffer at 40:1E..40:3D (15 usable entries), tick count (40:6C, 32 bits)
//   A000:0000  mode 13h frame buffer, 64000 bytes, pixel (x, y) at y*320 + x
//   B800:0000  text buffer, 80x25 cells of (character, attribute)
//   F000:xxxx  ROM area where the emulated BIOS keeps its handler stubs
#include <cstdint>

namespace pc {

inline constexpr uint32_t kMemorySize = 1u << 20;
inline constexpr uint16_t kBiosDataSeg = 0x0040;
inline constexpr uint16_t kFrameSeg = 0xA000;
inline constexpr uint16_t kTextSeg = 0xB800;
inline constexpr uint16_t kRomSeg = 0xF000;

inline constexpr uint16_t kKbdHead = 0x1A;
inline constexpr uint16_t kKbdTail = 0x1C;
inline constexpr uint16_t kKbdBufferStart = 0x1E;
inline constexpr uint16_t kKbdBufferEnd = 0x3E;  // one past the last byte
inline constexpr uint16_t kTickCount = 0x6C;

// Linear address of seg:ofs, wrapped into 1 MiB like an 8086 with A20 off.
inline constexpr uint32_t Linear(uint16_t seg, uint16_t ofs) {
  return ((uint32_t(seg) << 4) + ofs) & (kMemorySize - 1);
}

// The memory itself; use the accessors below.
extern uint8_t conventional_memory[kMemorySize];

// The byte at seg:ofs. Reads and writes are free of machine time: the
// program's own loops around them are what cost time, and those call
// ports, waits or polls.
inline uint8_t& Mem(uint16_t seg, uint16_t ofs) {
  return conventional_memory[Linear(seg, ofs)];
}
// A pointer to seg:ofs for block moves. The caller keeps the block inside
// the 1 MiB (no wrap is applied within the block).
inline uint8_t* MemPtr(uint16_t seg, uint16_t ofs) {
  return &conventional_memory[Linear(seg, ofs)];
}
// Little-endian word access.
inline uint16_t MemW(uint16_t seg, uint16_t ofs) {
  return uint16_t(Mem(seg, ofs) | (Mem(seg, uint16_t(ofs + 1)) << 8));
}
inline void SetMemW(uint16_t seg, uint16_t ofs, uint16_t value) {
  Mem(seg, ofs) = uint8_t(value);
  Mem(seg, uint16_t(ofs + 1)) = uint8_t(value >> 8);
}

}  // namespace pc
