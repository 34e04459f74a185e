#include "pc/memory.h"

namespace pc {
uint8_t conventional_memory[kMemorySize] = {};
}  // namespace pc
