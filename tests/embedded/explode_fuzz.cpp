// The decoder on arbitrary items: the first two bytes give the destination's
// size, the rest is the flags word and the compressed bytes. Both buffers
// are exactly their size, so any access outside them is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "embedded/explode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size - 4 > 65535) return 0;
  std::vector<uint8_t> destination(size_t(data[0] | data[1] << 8));
  const std::vector<uint8_t> item(data + 2, data + size);
  const uint16_t count = Explode(item.data() + 2, destination.data(), uint16_t(destination.size()),
                                 uint16_t(item.size() - 2));
  if (count > destination.size()) __builtin_trap();
  return 0;
}
