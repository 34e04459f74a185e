/*
 * Runs the advert from start to finish on the caller's time: it takes over the click regions,
 * shows the picture and returns once the menu background is back.
 */
#include "vga/picture_advert.h"

#include <cstring>

#include "embedded/files.h"
#include "pc/keyboard.h"
#include "pc/ports.h"
#include "pc/timing.h"
#include "vga/artwork.h"
#include "vga/backdrop.h"
#include "vga/palette.h"
#include "vga/pointer.h"
#include "vga/screen.h"

void ShowPictureAdvert(uint8_t) {
  // A click anywhere ends the wait.
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 1};
  RegionCount = 1;
  // Black comes first, so that neither the clearing nor the decoding is seen.
  BlackOutAll();
  std::memset(FrameBuffer(), 0, kScreenWidth * kScreenHeight);
  DecodeAdvertPicture(FrameBuffer());
  for (int level = 0; level <= 63; ++level) {
    pc::Out(0x3C8, 0);
    for (uint8_t component : AdvertPalette)
      pc::Out(0x3C9, component < level ? component : uint8_t(level));
    pc::Delay(8);
  }
  while (!pc::KeyPressed() && PollPointer(PollMode::kCheck) == 0) {
  }
  // Takes the key that ended the wait, so the next reader does not get it.
  if (pc::KeyPressed()) ReadKeyCode();
  BlackOutBackground();
  RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
  FadeInBackground();
}
