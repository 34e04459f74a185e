/*
 * Repaints what lies behind menus and pages by plain copies and fills in the frame buffer, the
 * gradient stopping at a height chosen by the kind.
 */
#include "vga/backdrop.h"

#include <cstring>

#include "vga/artwork.h"
#include "vga/pointer.h"
#include "vga/screen.h"

void CopyBackground() {
  std::memcpy(FrameBuffer(), BackgroundPicture, sizeof BackgroundPicture);
}

void RestoreBackdrop(BackdropMode mode, BackdropKind kind) {
  int bands = 0;
  switch (kind) {
    case BackdropKind::kAboveButtons:
      bands = 47;
      break;
    case BackdropKind::kWholeScreen:
      bands = 50;
      break;
    case BackdropKind::kAboveScoreBars:
      bands = 42;
      break;
    default:
      return;
  }
  if (kind != BackdropKind::kWholeScreen) PollPointer(PollMode::kHide);
  if (mode == BackdropMode::kPicture) {
    CopyBackground();
    return;
  }
  constexpr int kBandBytes = 4 * kScreenWidth;
  for (int b = 0; b < bands; ++b) {
    // The last band of a full screen, b = 49, ends at byte 64000 and takes colour 100, just below
    // the balls' entries from 101.
    std::memset(FrameBuffer() + b * kBandBytes, 51 + b, kBandBytes);
  }
  std::memset(SaveUnder, 0, sizeof SaveUnder);
}
