// Arbitrary bytes through the escape interpreter on the text console.
#include <cstddef>
#include <cstdint>

#include "content/ansi.h"
#include "pc/console.h"
#include "pc/machine.h"

// Feeds each input to the interpreter on a freshly powered machine, and traps when the cursor ends
// outside the 80 by 25 screen or the pending sequence exceeds kMaxPendingLength.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::PowerOn(pc::MachineConfig{}, nullptr);
  pc::ConsoleInit();
  InitAnsiState();
  for (size_t i = 0; i < size; ++i) AnsiPutChar(data[i]);
  if (pc::WhereX() < 1 || pc::WhereX() > 80 || pc::WhereY() < 1 || pc::WhereY() > 25) {
    __builtin_trap();
  }
  if (AnsiState.pending.length > kMaxPendingLength) __builtin_trap();
  return 0;
}
