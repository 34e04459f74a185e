// Any text at any position, in both drawing operations and on a button,
// stays inside the frame buffer's segment and the line buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pc/machine.h"
#include "vga/button.h"
#include "vga/font.h"
#include "vga/screen.h"
#include "vga/shaded_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    pc::PowerOn(pc::MachineConfig{}, nullptr);
    SetVideoMode(0x13);
    PrerenderFont(1);
    PrerenderFont(2);
    return true;
  }();
  (void)ready;
  if (size < 6) return 0;
  int16_t x = 0, y = 0;
  std::memcpy(&x, data, 2);
  std::memcpy(&y, data + 2, 2);
  const int style = data[4] % 4;
  const ShadeMode shade = data[5] % 2 == 0 ? ShadeMode::kMetallic : ShadeMode::kRamp;
  const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);
  DrawText(x, y, text);
  DrawShadedLine(x, y, style, text, shade);
  DrawButton(x, y, text.substr(0, 253));
  return 0;
}
