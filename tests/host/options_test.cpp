// The command line of vok.
#include "host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Parse(std::vector<std::string> args, host::Options& options, std::string& error) {
  args.insert(args.begin(), "vok");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return host::ParseOptions(int(argv.size()), argv.data(), options, error);
}

// Machine time a run's nanosecond clock cannot hold is refused, not turned
// into an undefined conversion.
TEST(Options, MaxSecondsMustFitTheClock) {
  for (const std::string bad :
       {"nan", "inf", "-inf", "1e10", "1e300", "0", "-5", "", "5s", "100000001"}) {
    host::Options options;
    std::string error;
    EXPECT_FALSE(Parse({"--headless", "--script", "s", "--max-seconds", bad}, options, error))
        << bad;
    EXPECT_NE(error.find("--max-seconds"), std::string::npos) << error;
  }
  for (const auto& [text, seconds] : {std::pair{"0.5", 0.5}, {"3600", 3600.0}, {"1e8", 1e8}}) {
    host::Options options;
    std::string error;
    EXPECT_TRUE(Parse({"--headless", "--script", "s", "--max-seconds", text}, options, error))
        << error;
    EXPECT_EQ(options.max_seconds, seconds);
  }
}

// An unknown option is named, cut and printable however long it is.
TEST(Options, UnknownOptionsAreShownCut) {
  host::Options options;
  std::string error;
  EXPECT_FALSE(Parse({"--" + std::string(100'000, 'x')}, options, error));
  EXPECT_EQ(error, "unknown option '--" + std::string(38, 'x') + "...'");
  EXPECT_FALSE(Parse({"\x1B[2J"}, options, error));
  EXPECT_EQ(error, "unknown option '\\x1B[2J'");
}

TEST(Options, ExportAndForce) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    const char* dir;
    bool force;
  } cases[] = {
      {{"--export", "out"}, true, "out", false},
      {{"--export", "out", "--force"}, true, "out", true},
      {{"--force", "--export", "a b"}, true, "a b", true},
      {{"--export", "out", "--no-sound-card"}, true, "out", false},
      {{"--export"}, false, "", false},
      {{"--export", ""}, false, "", false},
      {{"--force"}, false, "", false},
      {{"--export", "out", "--headless", "--script", "s"}, false, "", false},
      {{"--export", "a.zip", "--sound-filter", "clean"}, true, "a.zip", false},
      {{"--export", "out", "--heap-kb", "600"}, true, "out", false},
      // What an export cannot honour is refused, as --wav is.
      {{"--export", "out", "--out", "x"}, false, "", false},
      {{"--export", "out", "--max-seconds", "5"}, false, "", false},
      {{"--export", "out", "--no-mouse-driver"}, false, "", false},
      {{"--export", "out", "--wav", "x.wav"}, false, "", false},
      {{"--export", "out", "--wav-heard", "x.wav"}, false, "", false},
  };
  for (const auto& c : cases) {
    host::Options options;
    std::string error;
    const std::string line = testing::PrintToString(c.args);
    ASSERT_EQ(Parse(c.args, options, error), c.ok) << line << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << line;
      continue;
    }
    EXPECT_EQ(options.export_dir, c.dir) << line;
    EXPECT_EQ(options.force, c.force) << line;
    EXPECT_FALSE(options.headless) << line;
  }
}

TEST(Options, ExportHearsTheChosenFilter) {
  host::Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--export", "out", "--sound-filter", "clean"}, options, error)) << error;
  EXPECT_EQ(options.sound_filter, host::SoundFilter::kClean);
}

}  // namespace
