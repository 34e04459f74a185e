// vok-kit build, the browser's and Windows' part: a copy of the shipped
// issue as issue #7 with its own credits carries them in vok.wasm and
// vok.exe, and its web page names it, where their compilers are here
// (build_test.cpp: the native part).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/read_file.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

TEST(KitCrossBuild, TheWebSiteAndVokExeCarryTheIssuesCredits) {
  struct Other {
    bool can;
    fs::path program;  // in the build folder
    const char* skipped;
  };
  const char* mingw = std::getenv("VOK_MINGW_PREFIX");
  const Other others[] = {
      {fs::exists("/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake"),
       fs::path("web") / "site" / "vok.wasm", "no web site: emscripten is not installed"},
      {mingw != nullptr && *mingw != 0, fs::path("windows") / "src" / "vok.exe",
       "no vok.exe: VOK_MINGW_PREFIX is not set"},
  };
  if (!others[0].can && !others[1].can)
    GTEST_SKIP() << others[0].skipped << "; " << others[1].skipped;

  const fs::path top = FreshDirForThisTest("kit");
  CopyIssue(top / "issue",
            {{kShippedCreditsEnd, kCopyCreditsEnd},
             {"issue: Issue #6", "issue: Issue #7"},
             {"month: June 1994\nmonth iso: 1994-06", "month: July 1994\nmonth iso: 1994-07"}});
  DrawArtAgain(top / "issue");  // its issue line
  int code = -1;
  const std::string out = RunKit({"build", (top / "issue").string(), SharedBuild().string()}, code);
  ASSERT_EQ(code, 0) << out;
  for (const Other& other : others) {
    if (!other.can) {
      std::printf("skipped: %s\n", other.skipped);
      continue;
    }
    std::string bytes;
    ASSERT_TRUE(host::ReadFile(SharedBuild() / other.program, bytes)) << other.program << "\n"
                                                                      << out;
    EXPECT_NE(bytes.find("Issue #8: autumn."), std::string::npos) << other.program;
    EXPECT_NE(out.find((SharedBuild() / other.program.parent_path()).string()), std::string::npos)
        << out;
  }
  // The web page names the issue.
  std::string page;
  if (host::ReadFile(SharedBuild() / "web" / "site" / "index.html", page)) {
    EXPECT_NE(page.find("<title>VOK issue #7</title>"), std::string::npos);
    EXPECT_NE(page.find("VOK #7 (July 1994), a PC-games"), std::string::npos);
  }
  fs::remove_all(top);
}
