// The module check reads any bytes without leaving them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  CheckModule(bytes);
  return 0;
}
