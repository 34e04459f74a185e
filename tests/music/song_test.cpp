// Our song lengths against openmpt123's and xmp's: both count ticks at
// 50 Hz (speed only, no tempo effects), ours at 1193180 / 253 / 94 Hz, so
// the comparison is in ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "command.h"
#include "fixture.h"
#include "music/render.h"

namespace {

// openmpt123 --info: "Duration...: 00:17.919"; -1 when missing.
double OpenMptSeconds(const std::filesystem::path& file) {
  // Folding stderr into stdout lets the search find the duration whichever stream the player
  // prints it on.
  const std::string info = RunCommand("openmpt123 --info '" + file.string() + "' 2>&1");
  std::smatch m;
  if (!std::regex_search(info, m, std::regex(R"(Duration\.*: *(\d+):(\d+\.\d+))"))) return -1;
  return std::stod(m[1]) * 60 + std::stod(m[2]);
}

// xmp --load-only: "Duration     : 1min45s" (whole seconds); -1 when missing.
double XmpSeconds(const std::filesystem::path& file) {
  const std::string info = RunCommand("xmp --load-only '" + file.string() + "' 2>&1");
  std::smatch m;
  if (!std::regex_search(info, m, std::regex(R"(Duration\s*: *(\d+)min(\d+)s)"))) return -1;
  return std::stod(m[1]) * 60 + std::stod(m[2]);
}

// The samples die with the local vector: callers need only the load result, the loop flag and the
// row and tick counts.
RenderResult RenderToLoop(const std::string& name) {
  PowerOnIn(1u << 20);
  RenderOptions options;
  options.stop_at_loop = true;
  options.limit_s = 900;
  std::vector<uint8_t> samples;
  return RenderModule(name, options, samples);
}

// An expected_ticks of 0 means that no exact count is known, which leaves the loop flag and the
// other players to judge the length. A player that is not installed is passed over, so the exact
// count may be the only length check.
void ExpectSameLength(const std::string& name, uint64_t expected_ticks) {
  const std::filesystem::path file = FixtureDirectory() / name;
  const RenderResult ours = RenderToLoop(name);
  ASSERT_EQ(ours.load_result, 0);
  EXPECT_TRUE(ours.looped);
  if (expected_ticks != 0) {
    EXPECT_EQ(ours.ticks, expected_ticks);
  }
  std::printf("ours: %u rows, %llu ticks\n", ours.rows,
              static_cast<unsigned long long>(ours.ticks));
  if (Installed("openmpt123")) {
    const double seconds = OpenMptSeconds(file);
    // An unparsed duration arrives as -1 and stops here, before it is compared as a length.
    ASSERT_GT(seconds, 0);
    std::printf("openmpt123: %.3f s = %.1f ticks\n", seconds, seconds * 50);
    EXPECT_NEAR(double(ours.ticks), seconds * 50, 1.0);
  }
  if (Installed("xmp")) {
    const double seconds = XmpSeconds(file);
    ASSERT_GT(seconds, 0);
    std::printf("xmp: %.0f s = %.0f ticks\n", seconds, seconds * 50);
    EXPECT_NEAR(double(ours.ticks), seconds * 50, 50.0);  // xmp rounds to seconds
  }
}

TEST(SongLength, SpeedBreakAndJumpAgreeWithOtherPlayers) {
  FixtureModule module;
  module.patterns.resize(3);
  module.order = {0, 1, 2};
  module.song_length = 3;
  module.samples[1] = FixtureSample{300, 64, 10, 100};
  for (int row = 0; row < 64; row += 4) module.SetNote(0, row, 1, FixtureNote{428, 1, 0, 0});
  // Effect 0Fh sets speed 3 from the first row of pattern 1 on, and pattern 2 inherits it. The
  // break on row 31 ends pattern 1 after 32 rows, and the jump to order 0 on row 40 closes the
  // loop after 41 rows. That makes 64 * 6 + 32 * 3 + 41 * 3 = 384 + 96 + 123 = 603 ticks.
  module.SetNote(1, 0, 2, FixtureNote{320, 1, 0x0F, 3});
  module.SetNote(1, 31, 4, FixtureNote{0, 0, 0x0D, 0});
  module.SetNote(2, 40, 3, FixtureNote{0, 0, 0x0B, 0});
  WriteFixture("lengths.mod", module.Bytes());
  ExpectSameLength("lengths.mod", 64 * 6 + 32 * 3 + 41 * 3);
}

TEST(SongLength, IssueSongAgreesWithOtherPlayers) {
  const char* source = std::getenv("VOK_SOURCE_DIR");
  const std::filesystem::path song =
      std::filesystem::path(source ? source : ".") / "assets/music/vok.mod";
  if (!std::filesystem::exists(song)) GTEST_SKIP() << "no " << song;
  // ExpectSameLength looks names up in the fixture directory, so the song is copied there;
  // overwriting lets the test run again over an earlier copy.
  std::filesystem::copy_file(song, FixtureDirectory() / "vok.snd",
                             std::filesystem::copy_options::overwrite_existing);
  ExpectSameLength("vok.snd", 0);
}

}  // namespace
