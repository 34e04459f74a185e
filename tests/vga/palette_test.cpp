// The screen primitives, the fixed colours, the fades and the backdrop.
#include "vga/palette.h"

#include <cstring>
#include <vector>

#include "pc/clock.h"
#include "pc/ports.h"
#include "vga/artwork.h"
#include "vga/backdrop.h"
#include "vga/pointer.h"
#include "vga_fixture.h"

namespace {

using Palette = VgaTest;

// Puts a recognisable value into every DAC entry.
void FillDac() {
  // DAC components have 6 bits, hence the % 64. An entry that no longer reads (i % 64, 7, 9) has
  // been written since.
  for (int i = 0; i < 256; ++i) SetDacEntry(uint8_t(i), uint8_t(i % 64), 7, 9);
}

TEST_F(Palette, FixedColours) {
  struct Case {
    int index;
    std::array<uint8_t, 3> rgb;
  };
  const Case cases[] = {
      {1, {0, 63, 0}},     {5, {0, 31, 0}},    {6, {63, 0, 0}},    {10, {31, 0, 0}},
      {11, {0, 0, 63}},    {15, {0, 0, 31}},   {16, {35, 35, 35}}, {20, {19, 19, 19}},
      {21, {63, 0, 0}},    {22, {58, 0, 0}},   {30, {18, 0, 0}},   {31, {50, 50, 50}},
      {32, {63, 63, 63}},  {33, {48, 48, 48}}, {34, {33, 33, 33}}, {50, {0, 0, 3}},
      {51, {0, 0, 4}},     {100, {0, 0, 53}},  {101, {0, 0, 33}},  {105, {0, 0, 63}},
      {106, {63, 63, 63}}, {107, {33, 0, 0}},  {111, {63, 0, 0}},  {112, {0, 33, 0}},
      {116, {0, 63, 0}},
  };
  // Filled first, so that an entry the load leaves alone can be told from one it sets: 117 must
  // still read (53, 7, 9).
  FillDac();
  LoadFixedColours();
  for (const Case& c : cases) EXPECT_EQ(Entry(c.index), c.rgb) << "entry " << c.index;
  // Entries without a role are not loaded.
  for (int i : {0, 35, 49, 117, 129, 130, 255}) {
    EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{uint8_t(i % 64), 7, 9})) << "entry " << i;
  }
}

TEST_F(Palette, BlackOuts) {
  FillDac();
  BlackOutBackground();
  for (int i = 0; i < 256; ++i) {
    // Entry 0 goes black together with the background's entries from 130 up; 1 to 129 keep their
    // colours.
    const bool black = i == 0 || i >= 130;
    const std::array<uint8_t, 3> kept = {uint8_t(i % 64), 7, 9};
    const std::array<uint8_t, 3> expected = black ? std::array<uint8_t, 3>{} : kept;
    EXPECT_EQ(Entry(i), expected) << "entry " << i;
  }
  BlackOutAll();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{})) << "entry " << i;
}

TEST_F(Palette, FadeInEndsOnTheTableAndTheFixedColours) {
  FillDac();
  const int64_t start = pc::Now();
  FadeInBackground();
  const int64_t took = pc::Now() - start;
  EXPECT_EQ(Entry(0), (std::array<uint8_t, 3>{}));
  for (int i = 130; i < 256; ++i) {
    EXPECT_EQ(0, std::memcmp(&pc::Dac()[i * 3], &BackgroundPalette[i * 3], 3)) << "entry " << i;
  }
  // Entry 1 held (1, 7, 9) before, so the fade itself must have loaded the fixed colours. Entry
  // 120 belongs to neither group and stays.
  EXPECT_EQ(Entry(1), (std::array<uint8_t, 3>{0, 63, 0}));
  EXPECT_EQ(Entry(120), (std::array<uint8_t, 3>{120 % 64, 7, 9}));
  // Six 1 ms waits per level and the port writes: a little over 64 x 6 ms.
  EXPECT_GT(took, 64 * 6'000'000);
  // The bounds are 384 ms and 448 ms, which leaves the port writes at most 1 ms per level.
  EXPECT_LT(took, 64 * 7'000'000);
}

// Every entry written by the fade-out, in order, with the DAC value the
// action sees.
std::vector<std::pair<uint8_t, std::array<uint8_t, 3>>> fade_log;
// The fade takes a plain function pointer, which cannot carry state, so the log lives at namespace
// scope. Reading the DAC at the time of the call shows whether the entry was written before the
// action ran.
void LogEntry(uint8_t index) {
  const auto& dac = pc::Dac();
  fade_log.push_back({index, {dac[index * 3], dac[index * 3 + 1], dac[index * 3 + 2]}});
}

TEST_F(Palette, FadeOutStepsEveryEntryDownAndLeavesTheRest) {
  FillDac();
  // The log outlives a single test run, and the size check below counts from empty.
  fade_log.clear();
  const int64_t start = pc::Now();
  FadeOutBackground(&LogEntry);
  const int64_t took = pc::Now() - start;
  ASSERT_EQ(fade_log.size(), 64u * 126u);
  for (size_t n = 0; n < fade_log.size(); ++n) {
    // There are 126 entries, 130 to 255, per level, and the levels run from 63 down to 0. Record 0
    // is entry 130 at level 63, record 126 is entry 130 at level 62, and record 8063 is entry 255
    // at level 0.
    const int level = 63 - int(n / 126);
    const int index = 130 + int(n % 126);
    ASSERT_EQ(fade_log[n].first, index);
    for (int c = 0; c < 3; ++c) {
      const int table = BackgroundPalette[index * 3 + c];
      // A component waits until the level falls below it: a table value of 40 stays 40 down to
      // level 40 and is 39 at the next.
      ASSERT_EQ(fade_log[n].second[c], std::min(table, level)) << "entry " << index;
    }
  }
  for (int i = 0; i < 130; ++i) {
    EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{uint8_t(i % 64), 7, 9})) << "entry " << i;
  }
  for (int i = 130; i < 256; ++i) EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{}));
  EXPECT_GT(took, 64 * 6'000'000);
  EXPECT_LT(took, 64 * 7'000'000);
}

TEST_F(Palette, FadeOutWithoutAction) {
  // Brings the background colours up first, so that the black found afterwards is the fade-out's
  // work.
  FadeInBackground();
  FadeOutBackground();
  for (int i = 130; i < 256; ++i) EXPECT_EQ(Entry(i), (std::array<uint8_t, 3>{}));
  EXPECT_EQ(Entry(1), (std::array<uint8_t, 3>{0, 63, 0}));
}

TEST_F(Palette, RetraceWaitReturnsAtOnceInsideARetrace) {
  WaitVerticalRetrace();
  // Bit 3 of port 0x3DA is set during the vertical retrace.
  EXPECT_TRUE(pc::In(0x3DA) & 8);
  const int64_t before = pc::Now();
  WaitVerticalRetrace();
  // Inside a retrace the first read of the port already ends the wait, so it costs one access at
  // most.
  EXPECT_LE(pc::Now() - before, pc::Costs::kPortAccess);
}

TEST_F(Palette, RetraceWaitFromOutsideEndsAtTheNextRetrace) {
  WaitVerticalRetrace();
  // Longer than a whole retrace, so the clock is outside it wherever in the retrace the first wait
  // ended.
  pc::WaitFor(pc::kRetraceNs + 1'000'000);
  const int64_t before = pc::Now();
  WaitVerticalRetrace();
  const int64_t in_frame = pc::Now() % pc::kFrameNs;
  // The retrace is the last kRetraceNs of each frame, so its start is at kFrameNs - kRetraceNs.
  // The two port accesses allowed below cover the grain of the polling.
  EXPECT_GE(in_frame, pc::kFrameNs - pc::kRetraceNs);
  EXPECT_LT(in_frame, pc::kFrameNs - pc::kRetraceNs + 2 * pc::Costs::kPortAccess);
  EXPECT_GT(pc::Now() - before, pc::kFrameNs / 2);
}

TEST_F(Palette, CopyBackgroundAndThePictureBackdrop) {
  FillScreen(7);
  CopyBackground();
  EXPECT_EQ(0, std::memcmp(FrameBuffer(), BackgroundPicture, 64000));
  FillScreen(7);
  // Marks the save area: in picture mode the backdrop neither polls the pointer nor clears what is
  // saved under it.
  std::memset(SaveUnder, 0x55, sizeof SaveUnder);
  UseMouse = true;
  PointerX = -7;  // a poll of the mouse would move it
  RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
  EXPECT_EQ(0, std::memcmp(FrameBuffer(), BackgroundPicture, 64000));
  EXPECT_EQ(PointerX, -7);
  EXPECT_EQ(SaveUnder[0], 0x55);
  UseMouse = false;
}

TEST_F(Palette, GradientBackdropKinds) {
  struct Case {
    BackdropKind kind;
    int rows;
    bool hides;
  };
  const Case cases[] = {
      {BackdropKind::kAboveButtons, 188, true},
      {BackdropKind::kWholeScreen, 200, false},
      {BackdropKind::kAboveScoreBars, 168, true},
  };
  // The pointer drawn in the bottom rows, which only the whole screen covers:
  // hiding it puts back what it saved.
  UseMouse = true;
  CursorX = 100;
  // The cursor's 11 rows are 189 to 199, below both the 188 and the 168 rows of the partial kinds.
  CursorY = 189;
  const auto under_cursor = [](int x, int y) { return x >= 100 && x < 111 && y >= 189; };
  for (const Case& c : cases) {
    FillScreen(7);
    std::memset(SaveUnder, 0x55, sizeof SaveUnder);
    PointerX = -7;  // a poll of the mouse moves it
    RestoreBackdrop(BackdropMode::kGradient, c.kind);
    EXPECT_EQ(PointerX != -7, c.hides) << c.rows;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // Finding 0x55 here while SaveUnder ends up all 0 fixes the order: the pointer is hidden
        // first, which puts the saved bytes back, and only then is the save area cleared.
        const uint8_t below = c.hides && under_cursor(x, y) ? 0x55 : 7;
        // Four rows share a colour: row 0 has 51, row 187 has 97 and row 199 has 100.
        const uint8_t expected = y < c.rows ? uint8_t(51 + y / 4) : below;
        ASSERT_EQ(Pixel(x, y), expected) << "kind rows " << c.rows << " at " << x << "," << y;
      }
    }
    for (uint8_t b : SaveUnder) ASSERT_EQ(b, 0);
  }
  UseMouse = false;
}

}  // namespace
