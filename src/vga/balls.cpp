/*
 * Moves three sprites over the screen by keeping the pixels under each and putting them back
 * before the next draw. StepBalls derives the targets from the clock and the pattern, sets those
 * of hidden balls to -1 and hands them to DrawBalls, which records what it drew so that the next
 * call can undo it. PointerNearBall reads the same targets, not the drawn positions.
 */
#include "vga/balls.h"

#include <cmath>
#include <cstring>

#include "pc/clock.h"
#include "vga/artwork.h"
#include "vga/degrees.h"
#include "vga/pointer.h"
#include "vga/screen.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
int16_t BallTargetX[3] = {}, BallTargetY[3] = {};
int16_t BallDrawnX[3] = {}, BallDrawnY[3] = {};
uint8_t BallSaveUnder[3][kBallWidth * kBallHeight] = {};
bool BallEntering[3] = {};
uint16_t BallClock = 0;
uint8_t BallPattern = 0;
bool BallsLeaving = false;
bool BallsEnabled = false;

namespace {

// What the step's work took on a 386 with a coprocessor and a 16-bit ISA
// VGA: a sine with its argument conversion, and one 14x13 sprite moved
// (restored, saved or drawn) byte by byte through video memory.
constexpr int64_t kSine_ns = 40'000;
// One move comes to 14 * 13 * 500 ns = 91 us, so a step that restores, saves and draws all three
// balls is charged 819 us for them.
constexpr int64_t kSpriteMove_ns = kBallWidth * kBallHeight * 500;

constexpr uint16_t kPatternLength = 2000;
constexpr uint16_t kPatternStart = 100;
constexpr int kPointerSize = 11;

bool Shown(int16_t x, int16_t y) {
  return x != -1 && y != -1;
}

// Nothing is clipped here. StepBalls keeps a shown ball's x in 1..305 and y in 80..175, so its box
// ends at column 318 and row 187 at most.
void CopyBox(uint8_t* box, int16_t x, int16_t y, bool to_screen) {
  for (int r = 0; r < kBallHeight; ++r) {
    for (int c = 0; c < kBallWidth; ++c) {
      uint8_t& pixel = Pixel(x + c, y + r);
      uint8_t& saved = box[r * kBallWidth + c];
      if (to_screen) {
        pixel = saved;
      } else {
        saved = pixel;
      }
    }
  }
  pc::Charge(kSpriteMove_ns);
}

double Sine(int64_t degrees) {
  pc::Charge(kSine_ns);
  return SinDegrees(degrees);
}

// Ball 2 stays on row 130 in the default pattern, while balls 1 and 3 mirror each other above and
// below it. Pattern 3 holds the balls level at 80, 110 and 140; in pattern 4 the squared sine
// cannot go negative, which gives 120..165.
int16_t BallY(int n, int t) {
  switch (BallPattern) {
    case 1:
      return int16_t(RoundHalfAway(45 * Sine(4 * (40 * (n - 1) + t))) + 130);
    case 2:
      return int16_t(RoundHalfAway(45 * Sine(3 * (40 * (n - 1) + t))) + 130);
    case 3:
      return int16_t(80 + 30 * (n - 1));
    case 4: {
      const double s = Sine(40 * (n - 1) + t);
      return int16_t(RoundHalfAway(45 * s * s) + 120);
    }
    default:
      return int16_t(RoundHalfAway(45 * (n - 2) * std::fabs(Sine(std::abs(40 * (n - 2)) + t))) +
                     130);
  }
}

bool Touches(int16_t px, int16_t py, int16_t x, int16_t y) {
  return x <= px + kPointerSize && px <= x + kBallWidth && y <= py + kPointerSize &&
         py <= y + kBallHeight;
}

}  // namespace

void BlitTransparent(const uint8_t* source, int16_t x, int16_t y, uint16_t width, uint8_t height) {
  for (int r = 0; r < height; ++r) {
    const uint16_t row = PixelOffset(x, y + r);
    for (int c = 0; c < width; ++c) {
      const uint8_t v = *source++;
      if (v != 0) FrameBuffer()[uint16_t(row + c)] = v;
    }
  }
}

void DrawBalls(const int16_t x[3], const int16_t y[3], bool erase) {
  int16_t new_x[3] = {-1, -1, -1}, new_y[3] = {-1, -1, -1};
  if (!erase) {
    std::memcpy(new_x, x, sizeof new_x);
    std::memcpy(new_y, y, sizeof new_y);
  }
  WaitVerticalRetrace();
  // Restoring, saving and drawing are separate passes because balls can overlap: a box saved after
  // another ball was drawn would keep that ball's pixels and later paint them back as background.
  for (int n = 0; n < 3; ++n) {
    if (Shown(BallDrawnX[n], BallDrawnY[n])) {
      CopyBox(BallSaveUnder[n], BallDrawnX[n], BallDrawnY[n], true);
    }
  }
  for (int n = 0; n < 3; ++n) {
    if (Shown(new_x[n], new_y[n])) CopyBox(BallSaveUnder[n], new_x[n], new_y[n], false);
  }
  for (int n = 0; n < 3; ++n) {
    if (Shown(new_x[n], new_y[n])) {
      BlitTransparent(BallSprites[n], new_x[n], new_y[n], kBallWidth, kBallHeight);
      pc::Charge(kSpriteMove_ns);
    }
  }
  std::memcpy(BallDrawnX, new_x, sizeof new_x);
  std::memcpy(BallDrawnY, new_y, sizeof new_y);
}

void StepBalls() {
  const int t = ++BallClock;
  for (int n = 1; n <= 3; ++n) {
    int16_t& x = BallTargetX[n - 1];
    int16_t& y = BallTargetY[n - 1];
    // This tests the previous step's x. A computed x lies in 1..305, so x <= 0 holds only for a
    // ball already at -1 and keeps it hidden.
    if (BallsLeaving && (x <= 0 || x >= 305)) {
      x = -1;
      y = -1;
    } else {
      x = int16_t(RoundHalfAway(152 * Sine(20 * (n - 1) + t)) + 153);
      y = BallY(n, t);
    }
  }
  for (int n = 0; n < 3; ++n) {
    if (!BallEntering[n]) continue;
    // Ball 1 swings at angle t, so after a start at clock 100 it appears at 266, the first step
    // where 152 * sin rounds to -152 and x is 1.
    if (BallTargetX[n] < 2) {
      BallEntering[n] = false;
    } else {
      BallTargetX[n] = -1;
      BallTargetY[n] = -1;
    }
  }
  DrawBalls(BallTargetX, BallTargetY, false);
  if (t == kPatternLength) BallsLeaving = true;
  // Balls waiting to enter are all at -1 too, so without the BallsLeaving test a new pattern would
  // end at its first step.
  if (BallsLeaving && BallsAllGone(BallTargetX, BallTargetY)) {
    BallClock = kPatternStart;
    BallsLeaving = false;
    BallPattern = uint8_t(BallPattern % 5 + 1);
    for (bool& entering : BallEntering) entering = true;
  }
}

bool BallsAllGone(const int16_t x[3], const int16_t y[3]) {
  for (int n = 0; n < 3; ++n) {
    if (x[n] != -1 || y[n] != -1) return false;
  }
  return true;
}

void ForgetBalls() {
  for (int n = 0; n < 3; ++n) BallDrawnX[n] = BallDrawnY[n] = -1;
}

bool PointerNearBall() {
  for (int n = 0; n < 3; ++n) {
    const int16_t x = BallTargetX[n], y = BallTargetY[n];
    if (!Shown(x, y)) continue;
    if (Touches(PointerX, PointerY, x, y) || Touches(CursorX, CursorY, x, y)) return true;
  }
  return false;
}
