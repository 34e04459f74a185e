// The introduction, watched from the host's checkpoints every 250 us of
// machine time: the line, the opened logo, the fade and their pace.
#include "vga/intro.h"

#include <cstring>
#include <functional>
#include <vector>

#include "pc/clock.h"
#include "pc/host.h"
#include "power_on.h"
#include "vga/artwork.h"
#include "vga_fixture.h"

namespace {

struct WatchingHost : pc::Host {
  std::function<void(int64_t)> watch;
  int64_t Sync(int64_t& now_ns) override {
    if (watch) watch(now_ns);
    return now_ns + 250'000;
  }
};

int LinePixels() {
  int lit = 0;
  for (int y : {49, 50}) {
    for (int x = 0; x < kScreenWidth; ++x) lit += Pixel(x, y) != 0;
  }
  return lit;
}

class Intro : public VgaTest {
 protected:
  void SetUp() override {
    PowerOnProgram(pc::MachineConfig{}, &host);
    SetVideoMode(0x13);
  }
  WatchingHost host;
};

TEST_F(Intro, LineLogoFadeAndPace) {
  // When each step k of the line was first seen drawn (4 pixels per step).
  std::vector<int64_t> line_seen(160, -1);
  std::vector<uint8_t> after_line, after_opening;
  int64_t line_done = -1;
  // When the red of entry 112, 63 in the intro palette, fell to each level.
  std::vector<int64_t> level_seen(64, -1);
  host.watch = [&](int64_t now) {
    const int lit = LinePixels();
    for (int k = 0; k < lit / 4 && k < 160; ++k) {
      if (line_seen[k] < 0) line_seen[k] = now;
    }
    if (line_done < 0 && lit == 640) line_done = now;
    if (line_done >= 0 && after_line.empty() && now >= line_done + 50'000'000) {
      after_line.assign(FrameBuffer(), FrameBuffer() + 64000);
    }
    if (line_done >= 0 && after_opening.empty() && now >= line_done + 1'000'000'000) {
      after_opening.assign(FrameBuffer(), FrameBuffer() + 64000);
    }
    const uint8_t red = pc::Dac()[112 * 3];
    if (!after_opening.empty() && red < 63 && level_seen[red] < 0) level_seen[red] = now;
  };
  ASSERT_EQ(IntroPalette[112 * 3], 63);
  const int64_t start = pc::Now();
  RunIntro();
  const int64_t took = pc::Now() - start;
  host.watch = nullptr;

  // The line: 20 ms after the first step, nothing after the last two, and
  // 1910 ms from the first to the last step.
  EXPECT_NEAR(double(line_seen[1] - line_seen[0]), 20e6, 0.5e6);
  EXPECT_NEAR(double(line_seen[158] - line_seen[157]), 1e6, 0.5e6);
  EXPECT_EQ(line_seen[159], line_seen[158]);
  EXPECT_NEAR(double(line_seen[159] - line_seen[0]), 1910e6, 1e6);

  ASSERT_FALSE(after_line.empty());
  for (int x = 0; x < kScreenWidth; ++x) {
    const uint8_t expected = uint8_t(225 + (x < 160 ? x : 319 - x) / 6);
    EXPECT_EQ(after_line[49 * 320 + x], expected) << x;
    EXPECT_EQ(after_line[50 * 320 + x], expected) << x;
  }
  EXPECT_EQ(after_line[49 * 320 + 159], 251);
  EXPECT_EQ(after_line[49 * 320 + 0], 225);
  int elsewhere = 0;
  for (int i = 0; i < 64000; ++i) elsewhere += (i / 320 != 49 && i / 320 != 50) && after_line[i];
  EXPECT_EQ(elsewhere, 0);

  // The logo: rows 1..62 on screen rows 19..80 at columns 65..274, black
  // around it, none of the effect's colours left.
  ASSERT_FALSE(after_opening.empty());
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t v = after_opening[y * 320 + x];
      const bool logo = y >= 19 && y <= 80 && x >= 65 && x <= 274;
      const uint8_t expected = logo ? IntroLogo[(y - 18) * 210 + (x - 65)] : 0;
      ASSERT_EQ(v, expected) << x << "," << y;
      ASSERT_FALSE(v >= 221 && v <= 251) << x << "," << y;
    }
  }
  for (int x = 0; x < kScreenWidth; ++x) {
    EXPECT_EQ(after_opening[18 * 320 + x], 0);
    EXPECT_EQ(after_opening[81 * 320 + x], 0);
  }

  // The fade: every entry black at the end, each level a few frames long.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(pc::Dac()[i], 0) << i;
  for (int level = 61; level >= 0; --level) {
    const double frames = double(level_seen[level] - level_seen[level + 1]) / pc::kFrameNs;
    EXPECT_GE(frames, 2.9) << level;
    EXPECT_LE(frames, 4.1) << level;
  }
  // 1.9 s of line, 0.1 s, twenty 20 ms steps, 1 s, then 64 levels of three
  // or four frames.
  const int64_t waits = (1910 + 100 + 400 + 1000) * 1'000'000LL;
  EXPECT_GT(took, waits + 64 * 3 * pc::kFrameNs - pc::kFrameNs);
  EXPECT_LT(took, waits + 64 * 4 * pc::kFrameNs + 5'000'000);
  std::printf("intro %.3f s, fade %.1f frames\n", double(took) / 1e9,
              double(took - waits) / double(pc::kFrameNs));
}

}  // namespace
