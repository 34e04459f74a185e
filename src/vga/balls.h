#pragma once
// The three bouncing balls of the menu screen (blue V, red O, green K) and
// the transparent sprite copy that the pointer uses as well.
//
// Each step the balls swing along sine curves, x = round(152 sin(20(n-1) +
// t)) + 153 for ball n = 1..3 at clock t, and y by one of five patterns.
// A pattern runs from clock 100 to 2000. At its start every ball is hidden
// and shows the first time its swing reaches the left edge; after 2000 each
// ball leaves the next time it reaches the right edge (x <= 0 or x >= 305 at
// the previous step), and when all three are gone the next pattern starts
// (1..5, then 1 again).
//
// Ball n is at index n - 1 of every array here. A position of -1 (in x or
// y) means no ball. The drawn positions are the only record of what is on
// the screen: whoever repaints the screen under the balls without erasing
// them sets the drawn positions to -1.
//
// A step costs machine time for its sines and its sprite moves in video
// memory, as on the PC: run back to back, the steps find each retrace over
// and advance once per frame.
#include <cstdint>

inline constexpr int kBallWidth = 14;
inline constexpr int kBallHeight = 13;

extern int16_t BallTargetX[3], BallTargetY[3];  // computed by the latest step
extern int16_t BallDrawnX[3], BallDrawnY[3];    // on the screen now
extern uint8_t BallSaveUnder[3][kBallWidth * kBallHeight];
extern bool BallEntering[3];  // hidden until its x first falls below 2
extern uint16_t BallClock;
extern uint8_t BallPattern;  // 1..5
extern bool BallsLeaving;
extern bool BallsEnabled;

// Copies width x height bytes of source, row by row, to the screen at
// (x, y), skipping the zero bytes.
void BlitTransparent(const uint8_t* source, int16_t x, int16_t y, uint16_t width, uint8_t height);

// Waits for the retrace, then restores every drawn ball, then saves the
// screen under every new position, then draws the balls there (ball 3 on
// top). With erase set the new positions are all -1: the balls are taken
// off the screen.
void DrawBalls(const int16_t x[3], const int16_t y[3], bool erase);
// One animation step: the new targets, DrawBalls, and the pattern cycle.
void StepBalls();
// True when every ball has x = -1 and y = -1.
bool BallsAllGone(const int16_t x[3], const int16_t y[3]);
// True when the pointer's 11x11 box at its new position (PointerX,
// PointerY) or its drawn one (CursorX, CursorY) touches a shown ball's
// 14x13 box; both boxes count one pixel more on the right and at the
// bottom.
bool PointerNearBall();
// Marks every ball as not on the screen without restoring what is under it:
// for a screen that has just been drawn over them.
void ForgetBalls();
