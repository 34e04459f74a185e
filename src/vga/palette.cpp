/*
 * Drives the VGA colour registers, one entry at a time through SetDacEntry or as a stream to port
 * 3C9h after a start index. Both fades run one helper once per level; they differ in the direction
 * of the level and in the action, which only a fade-out can pass on. The fade-in loads the fixed
 * colours last, so after BlackOutAll they stay black until the picture is fully up.
 */
#include "vga/palette.h"

#include <algorithm>

#include "pc/ports.h"
#include "pc/timing.h"
#include "vga/artwork.h"
#include "vga/screen.h"

namespace {

constexpr int kFirstPictureEntry = 130;

// One level of a background fade; an optional action after every entry.
void WriteBackgroundLevel(uint8_t level, PaletteEntryAction action) {
  for (int i = kFirstPictureEntry; i <= 255; ++i) {
    const uint8_t* rgb = &BackgroundPalette[i * 3];
    // The level caps each component instead of scaling it: a value of 20 follows levels 0 to 20
    // and then stays at 20.
    SetDacEntry(uint8_t(i), std::min(rgb[0], level), std::min(rgb[1], level),
                std::min(rgb[2], level));
    if (action != nullptr) action(uint8_t(i));
    if (i % 20 == 0) pc::Delay(1);
  }
}

}  // namespace

void BlackOutAll() {
  pc::Out(0x3C8, 0);
  // The DAC moves to the next entry after every third write, so 768 writes cover 256 entries.
  for (int i = 0; i < 768; ++i) pc::Out(0x3C9, 0);
}

void BlackOutBackground() {
  SetDacEntry(0, 0, 0, 0);
  for (int i = kFirstPictureEntry; i <= 255; ++i) SetDacEntry(uint8_t(i), 0, 0, 0);
}

void LoadFixedColours() {
  for (int i = 50; i <= 100; ++i) SetDacEntry(uint8_t(i), 0, 0, uint8_t(i - 47));
  pc::Out(0x3C8, 101);
  for (uint8_t component : BallPalette) pc::Out(0x3C9, component);
  SetDacEntry(31, 50, 50, 50);
  SetDacEntry(32, 63, 63, 63);
  SetDacEntry(33, 48, 48, 48);
  SetDacEntry(34, 33, 33, 33);
  for (int i = 1; i <= 10; ++i) SetDacEntry(uint8_t(20 + i), uint8_t(68 - 5 * i), 0, 0);
  for (int i = 1; i <= 5; ++i) SetDacEntry(uint8_t(i), 0, uint8_t(63 - 8 * (i - 1)), 0);
  for (int i = 1; i <= 5; ++i) SetDacEntry(uint8_t(5 + i), uint8_t(63 - 8 * (i - 1)), 0, 0);
  for (int i = 1; i <= 5; ++i) SetDacEntry(uint8_t(10 + i), 0, 0, uint8_t(63 - 8 * (i - 1)));
  for (int i = 1; i <= 5; ++i) {
    const uint8_t grey = uint8_t(35 - 4 * (i - 1));
    SetDacEntry(uint8_t(15 + i), grey, grey, grey);
  }
}

void FadeInBackground() {
  SetDacEntry(0, 0, 0, 0);
  for (int level = 0; level <= 63; ++level) WriteBackgroundLevel(uint8_t(level), nullptr);
  LoadFixedColours();
}

void FadeOutBackground(PaletteEntryAction action) {
  for (int level = 63; level >= 0; --level) WriteBackgroundLevel(uint8_t(level), action);
}
