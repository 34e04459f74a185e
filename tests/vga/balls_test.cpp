// The bouncing balls: sprite copies, save and restore, the patterns and the
// pattern cycle, the pointer's test, and the pace of one step per frame.
#include "vga/balls.h"

#include <cstring>
#include <vector>

#include "pc/clock.h"
#include "pc/memory.h"
#include "vga/artwork.h"
#include "vga/pointer.h"
#include "vga_fixture.h"

namespace {

// With the entering flags cleared, a step shows its computed positions at once; the tests that
// need the entry phase set them again. The background runs from 130 to 226, so it never holds 0,
// and since 320 % 97 is 29, the pixel below differs as well as the one beside it. A restore that
// is off by a row or a column therefore shows.
class Balls : public VgaTest {
 protected:
  void SetUp() override {
    VgaTest::SetUp();
    for (bool& entering : BallEntering) entering = false;
    // A background in which every pixel differs from its neighbours.
    for (int i = 0; i < 64000; ++i) FrameBuffer()[i] = uint8_t(130 + i % 97);
    background.assign(FrameBuffer(), FrameBuffer() + 64000);
  }
  std::vector<uint8_t> Screen() const { return {FrameBuffer(), FrameBuffer() + 64000}; }
  std::vector<uint8_t> background;
};

// The sprite is stored row by row, 3 bytes wide and 2 high, so byte 4, the 7, lands at column 10 +
// 1 and row 20 + 1. The last check looks one column past the width.
TEST_F(Balls, BlitSkipsZeroBytes) {
  const uint8_t sprite[6] = {5, 0, 6, 0, 7, 0};
  BlitTransparent(sprite, 10, 20, 3, 2);
  EXPECT_EQ(Pixel(10, 20), 5);
  EXPECT_EQ(Pixel(11, 20), background[20 * 320 + 11]);
  EXPECT_EQ(Pixel(12, 20), 6);
  EXPECT_EQ(Pixel(10, 21), background[21 * 320 + 10]);
  EXPECT_EQ(Pixel(11, 21), 7);
  EXPECT_EQ(Pixel(12, 21), background[21 * 320 + 12]);
  EXPECT_EQ(Pixel(13, 20), background[20 * 320 + 13]);
}

TEST_F(Balls, OverlappingBallsNeverCaptureEachOther) {
  // Three balls on top of one another, moved twice, then erased: the
  // background must come back exactly.
  const int16_t first_x[3] = {100, 105, 110}, first_y[3] = {50, 53, 56};
  const int16_t second_x[3] = {104, 100, 102}, second_y[3] = {52, 50, 57};
  DrawBalls(first_x, first_y, false);
  // Ball 3 lies on top of ball 2, ball 2 on top of ball 1.
  const int px = 110 + 6, py = 56 + 6;
  // (116, 62) is offset (6, 6) in ball 3 and offset (11, 9) in ball 2, so both boxes cover it.
  EXPECT_EQ(Pixel(px, py), BallSprites[2][6 * 14 + 6]);
  DrawBalls(second_x, second_y, false);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(BallDrawnX[n], second_x[n]);
    EXPECT_EQ(BallDrawnY[n], second_y[n]);
  }
  // With true the balls are only taken off: the saved pixels go back, nothing is drawn at the
  // positions passed, and the drawn positions become -1.
  DrawBalls(second_x, second_y, true);
  EXPECT_EQ(Screen(), background);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(BallDrawnX[n], -1);
    EXPECT_EQ(BallDrawnY[n], -1);
  }
  // A second erase has nothing to restore.
  for (int i = 0; i < 64000; ++i) FrameBuffer()[i] = 9;
  // The saved background pixels are all 130 or more, so a restore from an old save area would
  // stand out among the 9s.
  DrawBalls(second_x, second_y, true);
  for (uint8_t b : Screen()) ASSERT_EQ(b, 9);
}

TEST_F(Balls, HiddenBallsAreNeitherSavedNorDrawnNorRestored) {
  // 0x5A is 90, below the lowest background value, so saving even one pixel would change the fill.
  std::memset(BallSaveUnder, 0x5A, sizeof BallSaveUnder);
  // -1 in either coordinate hides a ball: here only x, only y, then both.
  const int16_t x[3] = {-1, 50, -1}, y[3] = {60, -1, -1};
  DrawBalls(x, y, false);
  EXPECT_EQ(Screen(), background);
  for (const auto& save : BallSaveUnder) {
    for (uint8_t b : save) ASSERT_EQ(b, 0x5A);
  }
  // A drawn position of -1 in either coordinate is not restored.
  BallDrawnX[0] = 30;
  // The save area still holds 0x5A, so a restore here would leave visible bytes on the screen.
  BallDrawnY[0] = -1;
  DrawBalls(x, y, true);
  EXPECT_EQ(Screen(), background);
}

TEST_F(Balls, SaveUnderHoldsTheCoveredPixels) {
  const int16_t x[3] = {20, -1, 200}, y[3] = {30, -1, 150};
  DrawBalls(x, y, false);
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 14; ++c) {
      // A save area has 14 bytes per row, not the screen's 320: row 2, column 3 of ball 1 is byte
      // 31 and comes from the pixel (23, 32).
      ASSERT_EQ(BallSaveUnder[0][r * 14 + c], background[(30 + r) * 320 + 20 + c]);
      ASSERT_EQ(BallSaveUnder[2][r * 14 + c], background[(150 + r) * 320 + 200 + c]);
      const uint8_t v = BallSprites[0][r * 14 + c];
      ASSERT_EQ(Pixel(20 + c, 30 + r), v != 0 ? v : background[(30 + r) * 320 + 20 + c]);
    }
  }
}

TEST_F(Balls, SpritesAnywhereStayInTheSegment) {
  // 0x9FFF:0x000F is linear address 0x9FFFF, the last byte before the frame buffer's segment at
  // 0xA0000; 0xB000:0 is the first byte after its 64 KB.
  uint8_t& before = pc::Mem(0x9FFF, 0x000F);
  uint8_t& after = pc::Mem(0xB000, 0x0000);
  before = after = 0x77;
  // Drawn whole, the third ball would reach column 323 and row 207, and 207 * 320 is 66240, past
  // the 65536 bytes of the segment. The first two sit at the extremes of int16_t, where 32767 plus
  // a width no longer fits in 16 bits.
  const int16_t x[3] = {-32768, 32767, 310}, y[3] = {-32768, 32767, 195};
  DrawBalls(x, y, false);
  DrawBalls(x, y, true);
  EXPECT_EQ(Screen(), background);
  EXPECT_EQ(before, 0x77);
  EXPECT_EQ(after, 0x77);
}

TEST_F(Balls, PatternPositions) {
  struct Case {
    uint8_t pattern;
    uint16_t t;  // the clock after the step
    int16_t x[3], y[3];
  };
  const Case cases[] = {
      {1, 101, {302, 283, 249}, {161, 112, 133}},
      {2, 150, {229, 179, 127}, {175, 107, 107}},  // -22.5 rounds to -23
      {2, 10, {179, 229, 269}, {153, 153, 85}},    // 22.5 rounds to 23
      {3, 226, {44, 14, 1}, {80, 110, 140}},
      {3, 500, {251, 205, 153}, {80, 110, 140}},
      {4, 150, {229, 179, 127}, {131, 121, 146}},
      {4, 45, {260, 291, 304}, {143, 165, 150}},
      {5, 226, {44, 14, 1}, {85, 130, 175}},
      {5, 170, {179, 127, 77}, {107, 130, 153}},
  };
  for (const Case& c : cases) {
    BallPattern = c.pattern;
    // The positions belong to the clock after the step, so it starts one short: for t = 150 it is
    // set to 149.
    BallClock = uint16_t(c.t - 1);
    StepBalls();
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(BallTargetX[n], c.x[n]) << "pattern " << int(c.pattern) << " t " << c.t;
      EXPECT_EQ(BallTargetY[n], c.y[n]) << "pattern " << int(c.pattern) << " t " << c.t;
      // The step also draws, so drawn and target positions agree when it returns.
      EXPECT_EQ(BallDrawnX[n], c.x[n]);
      EXPECT_EQ(BallDrawnY[n], c.y[n]);
    }
    EXPECT_EQ(BallClock, c.t);
  }
}

TEST_F(Balls, PatternThreeKeepsItsHeights) {
  BallPattern = 3;
  for (int step = 0; step < 400; ++step) {
    StepBalls();
    ASSERT_EQ(BallTargetY[0], 80);
    ASSERT_EQ(BallTargetY[1], 110);
    ASSERT_EQ(BallTargetY[2], 140);
    for (int n = 0; n < 3; ++n) {
      ASSERT_GE(BallTargetX[n], 1);
      // A ball is 14 pixels wide, so at 305 its last column is 318, still on the screen.
      ASSERT_LE(BallTargetX[n], 305);
    }
  }
}

TEST_F(Balls, EnteringFromTheLeftEdgeOneByOne) {
  for (bool& entering : BallEntering) entering = true;
  uint16_t shown_at[3] = {0, 0, 0};
  for (int step = 0; BallClock < 300; ++step) {
    // The loop ends on the clock, so this limit turns a clock that stops into a failure instead of
    // an endless loop.
    ASSERT_LT(step, 300) << "the clock stands still";
    StepBalls();
    for (int n = 0; n < 3; ++n) {
      // The first step that gives a ball a position: it has to appear exactly at x = 1, and its
      // flag drops in that same step.
      if (shown_at[n] == 0 && BallTargetX[n] != -1) {
        shown_at[n] = BallClock;
        EXPECT_EQ(BallTargetX[n], 1) << "ball " << n + 1;
        EXPECT_FALSE(BallEntering[n]);
      }
      if (shown_at[n] == 0) {
        EXPECT_EQ(BallTargetY[n], -1);
        EXPECT_EQ(BallDrawnX[n], -1);
      }
    }
  }
  // Ball 3 comes first and the others follow 20 clock steps apart.
  EXPECT_EQ(shown_at[2], 226);
  EXPECT_EQ(shown_at[1], 246);
  EXPECT_EQ(shown_at[0], 266);
}

TEST_F(Balls, LeavingAtTheRightEdgeAndTheNextPattern) {
  BallClock = 1999;
  StepBalls();  // t = 2000: computed and drawn as usual
  EXPECT_TRUE(BallsLeaving);
  for (int n = 0; n < 3; ++n) EXPECT_NE(BallDrawnX[n], -1);
  uint16_t gone_at[3] = {0, 0, 0};
  int16_t last_x[3] = {0, 0, 0};
  for (int step = 0; BallsLeaving; ++step) {
    ASSERT_LT(step, 400) << "the balls never leave";
    for (int n = 0; n < 3; ++n) last_x[n] = BallTargetX[n];
    // Taken before the step, because the step in which the last ball goes also sets the clock back
    // to 100; read afterwards, gone_at[0] would be 100 instead of 2247.
    const uint16_t t = uint16_t(BallClock + 1);
    StepBalls();
    for (int n = 0; n < 3; ++n) {
      if (gone_at[n] == 0 && last_x[n] != -1 && BallTargetX[n] == -1) {
        gone_at[n] = t;
        EXPECT_EQ(last_x[n], 305) << "ball " << n + 1;
      }
      if (gone_at[n] != 0 && BallsLeaving) {
        EXPECT_EQ(BallDrawnX[n], -1);
      }
    }
    ASSERT_LT(t, 2400);
  }
  EXPECT_EQ(gone_at[2], 2207);
  EXPECT_EQ(gone_at[1], 2227);
  EXPECT_EQ(gone_at[0], 2247);
  EXPECT_EQ(BallClock, 100);
  EXPECT_EQ(BallPattern, 2);
  for (bool entering : BallEntering) EXPECT_TRUE(entering);
  EXPECT_EQ(Screen(), background);
}

TEST_F(Balls, PatternsCycleFromFiveToOne) {
  BallPattern = 5;
  // One step short of 2000, where the balls begin to leave, so the pattern's long run is skipped.
  BallClock = 1999;
  for (int step = 0; BallPattern == 5; ++step) {
    ASSERT_LT(step, 400) << "the pattern never changes";
    StepBalls();
  }
  EXPECT_EQ(BallPattern, 1);
  EXPECT_FALSE(BallsLeaving);
}

// All six coordinates have to be -1. A lone 5 in y counts as not gone, although DrawBalls treats a
// ball with x = -1 as hidden, and 0 is a real position.
TEST_F(Balls, AllGone) {
  struct Case {
    int16_t x[3], y[3];
    bool gone;
  };
  const Case cases[] = {
      {{-1, -1, -1}, {-1, -1, -1}, true},  {{-1, -1, -1}, {-1, -1, 5}, false},
      {{7, -1, -1}, {-1, -1, -1}, false},  {{-1, 0, -1}, {-1, -1, -1}, false},
      {{10, 20, 30}, {40, 50, 60}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BallsAllGone(c.x, c.y), c.gone);
}

// The cases pin an overlap of boxes with both ends included: for this ball x may run from 89 to
// 114 and y from 39 to 63. The low end comes from the pointer's 11 pixels, as 89 + 11 is 100.
TEST_F(Balls, PointerNearBall) {
  struct Case {
    int16_t pointer_x, pointer_y, cursor_x, cursor_y;
    bool near;
  };
  // One ball at (100, 50); the others hidden.
  const Case cases[] = {
      {114, 63, 0, 0, true},   // (x + 14, y + 13)
      {115, 50, 0, 0, false},  // (x + 15, y)
      {100, 64, 0, 0, false},  // (x, y + 14)
      {89, 39, 0, 0, true},    // the pointer's box reaches (x, y)
      {88, 50, 0, 0, false},   {100, 38, 0, 0, false},
      {0, 0, 110, 55, true},  // the drawn pointer counts as well
      {0, 0, 300, 180, false},
  };
  BallTargetX[1] = 100;
  BallTargetY[1] = 50;
  for (const Case& c : cases) {
    // Either position alone is enough for a hit; the pair left at (0, 0) lies outside the range
    // and cannot cause one.
    PointerX = c.pointer_x;
    PointerY = c.pointer_y;
    CursorX = c.cursor_x;
    CursorY = c.cursor_y;
    EXPECT_EQ(PointerNearBall(), c.near)
        << c.pointer_x << "," << c.pointer_y << " " << c.cursor_x << "," << c.cursor_y;
  }
  BallTargetY[1] = -1;  // hidden: never touched
  PointerX = CursorX = 100;
  PointerY = CursorY = 50;
  EXPECT_FALSE(PointerNearBall());
}

TEST_F(Balls, OneStepPerFrame) {
  // Back to back, as the menu loop runs them: through the hidden entering
  // phase and with all three balls shown.
  for (bool& entering : BallEntering) entering = true;
  // This step is not measured; it makes the first interval start at the end of a step, like all
  // the later ones.
  StepBalls();
  int64_t last = pc::Now();
  for (int step = 0; step < 300; ++step) {
    StepBalls();
    const int64_t now = pc::Now();
    ASSERT_GT(now - last, pc::kFrameNs - 1'000'000) << "step " << step;
    ASSERT_LT(now - last, pc::kFrameNs + 1'000'000) << "step " << step;
    last = now;
  }
  for (int n = 0; n < 3; ++n) EXPECT_NE(BallDrawnX[n], -1);
}

}  // namespace
