#include "pc/memory.h"

#include <cstring>

namespace pc {
namespace {
uint8_t memory[kMemorySize] = {};
}

uint8_t& Mem(uint16_t seg, uint16_t ofs) { return memory[Linear(seg, ofs)]; }

uint8_t* MemPtr(uint16_t seg, uint16_t ofs) { return &memory[Linear(seg, ofs)]; }

uint16_t MemW(uint16_t seg, uint16_t ofs) {
  return uint16_t(Mem(seg, ofs) | (Mem(seg, uint16_t(ofs + 1)) << 8));
}

void SetMemW(uint16_t seg, uint16_t ofs, uint16_t value) {
  Mem(seg, ofs) = uint8_t(value);
  Mem(seg, uint16_t(ofs + 1)) = uint8_t(value >> 8);
}

}  // namespace pc
