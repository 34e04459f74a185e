// The guide's blocks of commands, run line by line as they stand in
// docs/making-an-issue.md, with the home folder (~) the build tests' shared
// one: from an empty folder to the issue built, then sharing it. A line
// marked "stays open" (a server) must still be running after a while; a
// line that lists what a cross build makes is run where that build can be.
// The previewing block's headless line is run by the starter's test, the
// picture block by the import test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/read_file.h"
#include "kit_test_support.h"

namespace fs = std::filesystem;

TEST(KitGuide, EachStepRunsAsWritten) {
  const std::string guide = Guide();
  const fs::path home = SharedBuild().parent_path();
  fs::remove_all(home / "pulse");
  // vok-kit on the PATH, as an installed one is.
  const fs::path bin = home / "bin";
  fs::create_directories(bin);
  fs::remove(bin / "vok-kit");
  fs::create_symlink(VOK_KIT, bin / "vok-kit");
  const std::string path = "PATH=" + Quoted(bin) + ":\"$PATH\" ";
  const bool web = fs::exists("/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake");
  const char* mingw = std::getenv("VOK_MINGW_PREFIX");
  const bool windows = mingw != nullptr && *mingw != 0;
  std::vector<std::string> steps =
      GuideBlock(guide, "## From an empty folder to the issue in a browser tab");
  for (const std::string& line : GuideBlock(guide, "## Sharing your issue")) steps.push_back(line);
  ASSERT_GE(steps.size(), 8u);
  for (const std::string& line : steps) {
    if ((!web && line.find("/web/") != std::string::npos) ||
        (!windows && line.find("vok.exe") != std::string::npos && line.starts_with("ls"))) {
      continue;
    }
    int code = -1;
    if (line.find("stays open") != std::string::npos) {
      RunCommand(path + "timeout 3 " + AtHome(line, home) + " >/dev/null 2>&1", &code);
      EXPECT_EQ(code, 124) << line;  // still serving when stopped
      continue;
    }
    const std::string out = RunCommand(path + AtHome(line, home) + " 2>&1", &code);
    EXPECT_EQ(code, 0) << line << "\n" << out;
  }
  EXPECT_TRUE(fs::exists(home / "pulse.zip"));
  EXPECT_TRUE(fs::exists(home / "pulse-archive.zip"));
  EXPECT_TRUE(fs::exists(home / "pulse-archive" / "index.html"));
  fs::remove_all(home / "pulse");
}
