// The pointer: the cursor drawn, saved and restored in the four poll modes,
// clicks through the click regions with their flash and beeps, the music's
// loop point, and the cursor's clipping at the right edge.
#include <vector>

#include "interaction_fixture.h"
#include "pc/clock.h"
#include "pc/timing.h"

namespace {

using Pointer = Interaction;

// True when the 11x11 square at (x, y) shows the cursor over the pattern.
bool CursorDrawnAt(int x, int y) {
  for (int r = 0; r < 11; ++r) {
    for (int c = 0; c < 11; ++c) {
      const uint8_t sprite = CursorSprite[r * 11 + c];
      const uint8_t want = sprite != 0 ? sprite : Pattern(x + c, y + r);
      if (Frame()[(y + r) * 320 + x + c] != want) return false;
    }
  }
  return true;
}

// A new press: a poll sees the button up, then it goes down.
void PressAnew() {
  pc::SetMouseButtons(0);
  PollPointer(PollMode::kCheck);
  pc::SetMouseButtons(1);
}

bool ShowsPattern() {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (Frame()[y * 320 + x] != Pattern(x, y)) return false;
  return true;
}

TEST_F(Pointer, ShowDrawsAndSavesHideRestores) {
  FillPattern();
  MovePointer(100, 50);
  EXPECT_EQ(PollPointer(PollMode::kShow), 0);
  EXPECT_EQ(PointerX, 100);
  EXPECT_EQ(PointerY, 50);
  EXPECT_EQ(CursorX, 100);
  EXPECT_EQ(CursorY, 50);
  EXPECT_TRUE(CursorDrawnAt(100, 50));
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) EXPECT_EQ(SaveUnder[r * 11 + c], Pattern(100 + c, 50 + r));
  EXPECT_EQ(PollPointer(PollMode::kHide), 0);
  EXPECT_TRUE(ShowsPattern());
}

TEST_F(Pointer, HideReturnsZeroWithoutTestingTheClick) {
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 42};
  RegionCount = 1;
  SoundOn = true;
  MovePointer(100, 50);
  PollPointer(PollMode::kShow);
  pc::SetMouseButtons(1);
  EXPECT_EQ(PollPointer(PollMode::kHide), 0);
  EXPECT_TRUE(host.tones.empty());
}

TEST_F(Pointer, MoveRedrawsOnlyWhenThePointerMoved) {
  FillPattern();
  MovePointer(100, 50);
  PollPointer(PollMode::kShow);
  FillPattern();  // a ball or a redraw went over the cursor
  EXPECT_EQ(PollPointer(PollMode::kMove), 0);
  EXPECT_TRUE(ShowsPattern());

  MovePointer(40, 120);
  PollPointer(PollMode::kMove);
  EXPECT_EQ(CursorX, 40);
  EXPECT_EQ(CursorY, 120);
  EXPECT_TRUE(CursorDrawnAt(40, 120));
  PollPointer(PollMode::kHide);
  EXPECT_TRUE(ShowsPattern());
}

TEST_F(Pointer, ShowDoesNotRestoreTheOldPlace) {
  FillPattern();
  MovePointer(100, 50);
  PollPointer(PollMode::kShow);
  MovePointer(200, 150);
  PollPointer(PollMode::kShow);
  EXPECT_TRUE(CursorDrawnAt(200, 150));
  EXPECT_EQ(Frame()[50 * 320 + 105], 16);  // the old cursor stays
}

TEST_F(Pointer, CheckDrawsNothingButTestsTheClick) {
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 1};
  RegionCount = 1;
  FillPattern();
  MovePointer(100, 50);
  EXPECT_EQ(PollPointer(PollMode::kCheck), 0);
  EXPECT_TRUE(ShowsPattern());
  pc::SetMouseButtons(1);
  EXPECT_EQ(PollPointer(PollMode::kCheck), 1);
  EXPECT_TRUE(ShowsPattern());
  EXPECT_EQ(CursorX, 160);  // not moved either
}

TEST_F(Pointer, TheRangesHoldThePointerOnTheScreen) {
  const struct {
    int x, y, want_x, want_y;
  } cases[] = {{-20, -20, 0, 10}, {0, 10, 0, 10}, {310, 189, 310, 189}, {400, 300, 310, 189}};
  for (const auto& c : cases) {
    MovePointer(c.x, c.y);
    PollPointer(PollMode::kCheck);
    EXPECT_EQ(PointerX, c.want_x) << c.x;
    EXPECT_EQ(PointerY, c.want_y) << c.y;
  }
}

TEST_F(Pointer, TheHotSpotIsFivePixelsInAndTheBoundsCount) {
  ClickRegions[1] = ClickRegion{100, 100, 120, 110, 7};
  RegionCount = 1;
  const struct {
    int pointer_x, pointer_y;
    KeyCode want;
  } cases[] = {
      {95, 95, 7},   {115, 105, 7}, {105, 100, 7}, {94, 100, 0},
      {116, 100, 0}, {100, 94, 0},  {100, 106, 0},
  };
  for (const auto& c : cases) {
    MovePointer(c.pointer_x, c.pointer_y);
    PressAnew();
    EXPECT_EQ(PollPointer(PollMode::kCheck), c.want) << c.pointer_x << "," << c.pointer_y;
  }
}

TEST_F(Pointer, EveryRegionHitFlashesAndBeepsTheLastCounts) {
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 5};
  ClickRegions[2] = ClickRegion{0, 0, 10, 10, 6};  // not under the hot spot
  ClickRegions[3] = ClickRegion{50, 50, 60, 60, 9};
  ClickRegions[4] = ClickRegion{55, 55, 55, 55, 8};  // beyond the count
  RegionCount = 3;
  SetDacEntry(31, 1, 2, 3);
  SoundOn = true;
  MovePointer(50, 50);  // hot spot (55, 55)
  pc::SetMouseButtons(1);
  EXPECT_EQ(PollPointer(PollMode::kCheck), 9);
  EXPECT_EQ(host.Frequencies(), (std::vector<uint16_t>{500, 0, 1000, 0, 1000, 0}));
  ASSERT_EQ(host.tones.size(), 6u);
  for (size_t i = 1; i < 6; i += 2)
    EXPECT_NEAR(double(host.tones[i].ns - host.tones[i - 1].ns), 10e6, 0.5e6);
  EXPECT_EQ(host.tones[0].flash_red, 1);  // the click beep comes before the flash
  EXPECT_EQ(host.tones[2].flash_red, 63);
  EXPECT_EQ(host.tones[4].flash_red, 63);
  EXPECT_EQ(Entry(31), (std::array<uint8_t, 3>{40, 40, 40}));
}

TEST_F(Pointer, ClickBeepsFollowTheSoundSwitch) {
  ClickRegions[1] = ClickRegion{0, 0, 20, 20, 3};
  RegionCount = 1;
  const struct {
    bool sound_on;
    int pointer_x;
    KeyCode want;
    std::vector<uint16_t> tones;
  } cases[] = {
      {true, 200, 0, {500, 0}},
      {false, 200, 0, {}},
      {true, 0, 3, {500, 0, 1000, 0}},
      {false, 0, 3, {}},
  };
  for (const auto& c : cases) {
    MovePointer(c.pointer_x, 10);
    PressAnew();
    host.tones.clear();
    SetDacEntry(31, 1, 2, 3);
    SoundOn = c.sound_on;
    EXPECT_EQ(PollPointer(PollMode::kCheck), c.want);
    EXPECT_EQ(host.Frequencies(), c.tones) << c.sound_on << " " << c.pointer_x;
    EXPECT_EQ(Entry(31)[0], c.want != 0 ? 40 : 1);
  }
}

// A press acts once, at once; a button held on repeats only after half a
// second, then at every poll, as often as the hits' beeps and flash let it.
// Machine time of each hit, in ms from the press, while holding for hold_ms
// with polls 1 ms apart, as in a waiting loop.
std::vector<int64_t> HitsWhileHolding(PollMode mode, int64_t hold_ms) {
  std::vector<int64_t> hits_ms;
  pc::SetMouseButtons(1);
  const int64_t pressed_ns = pc::Now();
  while (pc::Now() - pressed_ns < hold_ms * 1'000'000) {
    const int64_t at_ns = pc::Now();
    if (PollPointer(mode) != 0) hits_ms.push_back((at_ns - pressed_ns) / 1'000'000);
    pc::Delay(1);
  }
  pc::SetMouseButtons(0);
  if (PollPointer(mode) != 0) hits_ms.push_back(-1);  // never after the release
  return hits_ms;
}

TEST_F(Pointer, AClickActsOnceAndAHeldButtonRepeatsAfterHalfASecond) {
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 4};
  RegionCount = 1;
  SoundOn = true;  // a hit takes 40 ms: two beeps and the flash
  for (PollMode mode : {PollMode::kMove, PollMode::kShow, PollMode::kCheck}) {
    SCOPED_TRACE(int(mode));
    EXPECT_EQ(HitsWhileHolding(mode, 100), std::vector<int64_t>{0});
    EXPECT_EQ(HitsWhileHolding(mode, 450), std::vector<int64_t>{0});
    const std::vector<int64_t> held = HitsWhileHolding(mode, 1500);
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(held[0], 0);
    EXPECT_EQ(held[1], 500);
    for (size_t i = 2; i < held.size(); ++i) {  // the hit and this loop's 1 ms
      EXPECT_EQ(held[i] - held[i - 1], 41) << i;
    }
    EXPECT_GE(held.back(), 1460);
  }
  // A click of the driver (down, up after the poll that saw it) is one hit,
  // and the next click is another.
  pc::ClickMouse(1);
  EXPECT_EQ(PollPointer(PollMode::kMove), 4);
  EXPECT_EQ(PollPointer(PollMode::kMove), 0);
  pc::ClickMouse(1);
  EXPECT_EQ(PollPointer(PollMode::kMove), 4);
}

// Hiding the cursor tests no click, but a release seen then still ends the
// hold, so the next press acts at once.
TEST_F(Pointer, AReleaseSeenWhileHidingEndsTheHold) {
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 4};
  RegionCount = 1;
  pc::SetMouseButtons(1);
  EXPECT_EQ(PollPointer(PollMode::kCheck), 4);
  pc::SetMouseButtons(0);
  EXPECT_EQ(PollPointer(PollMode::kHide), 0);
  pc::SetMouseButtons(1);
  EXPECT_EQ(PollPointer(PollMode::kCheck), 4);
  EXPECT_EQ(PollPointer(PollMode::kCheck), 0);
}

TEST_F(Pointer, WithoutAMouseNothingIsDrawnOrClicked) {
  ClickRegions[1] = ClickRegion{0, 0, 319, 199, 1};
  RegionCount = 1;
  SoundOn = true;
  UseMouse = false;
  FillPattern();
  MovePointer(30, 30);
  pc::SetMouseButtons(1);
  for (PollMode mode : {PollMode::kMove, PollMode::kShow, PollMode::kHide, PollMode::kCheck}) {
    EXPECT_EQ(PollPointer(mode), 0) << int(mode);
  }
  EXPECT_TRUE(ShowsPattern());
  EXPECT_TRUE(host.tones.empty());
  EXPECT_EQ(PointerX, 160);
}

TEST_F(Pointer, TheSongLoopsAtItsLastPositionWhileTheSoundIsOn) {
  const struct {
    bool use_mouse;
    uint16_t port;
    bool sound_on;
    uint16_t position;
    uint16_t want;
  } cases[] = {
      {false, 0x22C, true, 12, 0}, {true, 0x22C, true, 12, 0},    {false, 0x22C, true, 11, 11},
      {false, 0, true, 12, 12},    {false, 0x22C, false, 12, 12},
  };
  SongLength = 12;
  for (const auto& c : cases) {
    for (PollMode mode : {PollMode::kMove, PollMode::kShow, PollMode::kHide, PollMode::kCheck}) {
      UseMouse = c.use_mouse;
      SoundPort = c.port;
      SoundOn = c.sound_on;
      SongPosition = c.position;
      PollPointer(mode);
      EXPECT_EQ(SongPosition, c.want) << c.use_mouse << c.port << c.sound_on << c.position;
    }
  }
}

TEST_F(Pointer, TheCursorIsClippedAtTheRightEdge) {
  for (int y : {10, 100, 189}) {
    FillPattern();
    Frame()[64000] = 0x55;  // the byte past the frame
    for (uint8_t& b : SaveUnder) b = 0;
    MovePointer(310, y);
    PollPointer(PollMode::kShow);
    EXPECT_EQ(CursorX, 310);
    for (int r = 0; r < 11; ++r) {
      for (int c = 0; c < 10; ++c) {
        const uint8_t sprite = CursorSprite[r * 11 + c];
        EXPECT_EQ(Frame()[(y + r) * 320 + 310 + c], sprite != 0 ? sprite : Pattern(310 + c, y + r));
        EXPECT_EQ(SaveUnder[r * 11 + c], Pattern(310 + c, y + r));
      }
      EXPECT_EQ(SaveUnder[r * 11 + 10], 0);
    }
    // Column 320 would be column 0 of the next row; the sprite's row 5 has
    // a pixel there.
    for (int r = 0; r < 11 && y + r + 1 < 200; ++r)
      EXPECT_EQ(Frame()[(y + r + 1) * 320], Pattern(0, y + r + 1)) << y << " " << r;
    EXPECT_EQ(Frame()[64000], 0x55);
    PollPointer(PollMode::kHide);
    EXPECT_TRUE(ShowsPattern()) << y;
    EXPECT_EQ(Frame()[64000], 0x55);
  }
}

TEST_F(Pointer, WaitKeyTakesBothCodesOfAnExtendedKey) {
  pc::PushKey(0, 72);
  pc::PushKey('x', 45);
  WaitKey();
  ASSERT_TRUE(pc::KeyPressed());
  EXPECT_EQ(pc::ReadKey(), 'x');
  EXPECT_FALSE(pc::KeyPressed());
}

}  // namespace
