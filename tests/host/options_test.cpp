// The command line's choice of the archive: --export DIR and --force.
#include "host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Parse(std::vector<std::string> args, host::Options& options, std::string& error) {
  args.insert(args.begin(), "vok");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return host::ParseOptions(int(argv.size()), argv.data(), options, error);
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

}  // namespace
