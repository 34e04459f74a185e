#include "vga/pointer.h"

#include <algorithm>
#include <cstring>

#include "music/module.h"
#include "music/player.h"
#include "music/sequencer.h"
#include "pc/clock.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/timing.h"
#include "pc/video.h"
#include "vga/balls.h"
#include "vga/screen.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
ClickRegion ClickRegions[kMaxRegions + 1] = {};
uint8_t RegionCount = 0;
bool UseMouse = false;
int16_t PointerX = 0, PointerY = 0;
int16_t CursorX = 0, CursorY = 0;
uint8_t SaveUnder[121] = {};
bool ButtonHeld = false;
int64_t ButtonPressedNs = 0;

// A ring with a cross, in palette index 16.
#define X 16
const uint8_t CursorSprite[121] = {
    0, 0, 0, 0, 0, X, 0, 0, 0, 0, 0,  //
    0, 0, 0, X, X, X, X, X, 0, 0, 0,  //
    0, 0, X, 0, 0, X, 0, 0, X, 0, 0,  //
    0, X, 0, 0, 0, X, 0, 0, 0, X, 0,  //
    0, X, 0, 0, X, 0, X, 0, 0, X, 0,  //
    X, X, X, X, 0, 0, 0, X, X, X, X,  //
    0, X, 0, 0, X, 0, X, 0, 0, X, 0,  //
    0, X, 0, 0, 0, X, 0, 0, 0, X, 0,  //
    0, 0, X, 0, 0, X, 0, 0, X, 0, 0,  //
    0, 0, 0, X, X, X, X, X, 0, 0, 0,  //
    0, 0, 0, 0, 0, X, 0, 0, 0, 0, 0,  //
};
#undef X

namespace {

constexpr int kCursorSize = 11;

// At PointerX = 310 the cursor's square reaches column 320, one past the
// right edge; the save, restore and draw are clipped to the screen there so
// that nothing lands on column 0 of the next row or past the frame.
int VisibleColumns(int x) {
  return std::clamp(kScreenWidth - x, 0, kCursorSize);
}

void CopyUnderCursor(bool save) {
  const int columns = VisibleColumns(CursorX);
  for (int r = 0; r < kCursorSize && CursorY + r < kScreenHeight; ++r) {
    uint8_t* screen = &Pixel(CursorX, CursorY + r);
    uint8_t* saved = SaveUnder + r * kCursorSize;
    if (save) {
      std::memcpy(saved, screen, size_t(columns));
    } else {
      std::memcpy(screen, saved, size_t(columns));
    }
  }
}

// Whether a button seen down at this poll clicks: at once when it was up
// before, else once it has been held past the repeat delay.
bool ClickDue() {
  const int64_t now_ns = pc::Now();
  if (!ButtonHeld) {
    ButtonHeld = true;
    ButtonPressedNs = now_ns;
    return true;
  }
  return now_ns - ButtonPressedNs >= kClickRepeatDelayNs;
}

void Beep(uint16_t hz) {
  pc::Sound(hz);
  pc::Delay(10);
  pc::NoSound();
}

}  // namespace

bool DetectMouse() {
  const pc::FarPtr v = pc::GetIntVec(0x33);
  if (v.seg == 0 && v.ofs == 0) return false;
  return pc::Mem(v.seg, v.ofs) != 0xCF;  // an IRET: a vector with no driver behind it
}

void SetMouseRanges() {
  pc::Regs r;
  r.ax = 7, r.cx = 0, r.dx = 310 * kPointerXDivisor;
  pc::MouseInt(r);
  r.ax = 8, r.cx = 10, r.dx = 189;
  pc::MouseInt(r);
  // Hosts place the pointer by the pixel under the cursor's hot spot.
  pc::SetPointerMapping({kPointerXDivisor, 5, 1, 5});
}

KeyCode PollPointer(PollMode mode) {
  KeyCode result = 0;
  if (SoundPort != 0 && SoundOn && SongLength == SongPosition) SongPosition = 0;
  bool left = false;
  if (UseMouse) {
    pc::Regs r;
    r.ax = 3;
    pc::MouseInt(r);
    PointerX = int16_t(r.cx / kPointerXDivisor);
    PointerY = int16_t(r.dx);
    left = r.bx & 1;
    if (!left) ButtonHeld = false;
  }
  if (!UseMouse) return 0;
  const bool moved = PointerX != CursorX || PointerY != CursorY;
  if (mode != PollMode::kCheck && (mode != PollMode::kMove || moved)) {
    if (PointerNearBall()) DrawBalls(BallTargetX, BallTargetY, true);
    if (mode == PollMode::kMove || mode == PollMode::kHide) CopyUnderCursor(false);
    if (mode == PollMode::kHide) return 0;
    CursorX = PointerX;
    CursorY = PointerY;
    std::memset(SaveUnder, 0, sizeof SaveUnder);
    CopyUnderCursor(true);
    const int columns = VisibleColumns(CursorX);
    for (int r = 0; r < kCursorSize; ++r) {
      BlitTransparent(CursorSprite + r * kCursorSize, CursorX, int16_t(CursorY + r),
                      uint16_t(columns), 1);
    }
  }
  if (left && ClickDue()) {
    if (SoundOn) Beep(500);
    const int hot_x = PointerX + 5, hot_y = PointerY + 5;
    const int regions = std::min<int>(RegionCount, kMaxRegions);  // never past the table
    for (int i = 1; i <= regions; ++i) {
      const ClickRegion& region = ClickRegions[i];
      if (region.left <= hot_x && hot_x <= region.right && region.top <= hot_y &&
          hot_y <= region.bottom) {
        // Every region under the hot spot flashes and beeps; the last one counts.
        SetDacEntry(31, 63, 63, 63);
        if (SoundOn) Beep(1000);
        result = region.code;
        pc::Delay(20);
        SetDacEntry(31, 40, 40, 40);
      }
    }
  }
  return result;
}

void WaitKey() {
  while (!pc::KeyPressed()) {
  }
  ReadKeyCode();
}
