// vok-kit build: a copy of the shipped issue with its own credits builds
// into a folder of its own and shows them; a broken folder is not built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command.h"
#include "host/read_file.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
  std::string out = "'";
  for (const char ch : path.string()) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// The shipped folder copied to `dir`, its manifest's line `from` made `to`.
void CopyIssue(const fs::path& dir, const std::string& from, const std::string& to) {
  fs::copy(fs::path(std::getenv("VOK_SOURCE_DIR")) / "assets", dir, fs::copy_options::recursive);
  std::string text;
  ASSERT_TRUE(host::ReadFile(dir / "issue.txt", text));
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), to);
  std::ofstream(dir / "issue.txt", std::ios::binary) << text;
}

}  // namespace

TEST(KitBuild, AnIssueOfItsOwnBuildsAndShowsItsCredits) {
  // A folder name no shell should see unquoted: it is passed as it is.
  const fs::path top = FreshDirForThisTest("kit");
  const fs::path issue = top / "issue 7 $(touch pwned)";
  CopyIssue(issue, "still reads the text files.   Issue #7: late July.",
            "reads issue #7.   Issue #8: autumn.");
  int code = -1;
  const std::string out = RunCommand("cd " + Quoted(top) + " && '" VOK_KIT "' build " +
                                         Quoted(issue) + " " + Quoted(top / "build") + " 2>&1",
                                     &code);
  ASSERT_EQ(code, 0) << out;
  EXPECT_FALSE(fs::exists(top / "pwned"));
  EXPECT_FALSE(fs::exists(issue / "pwned"));

  const fs::path run = top / "run";
  fs::create_directories(run);
  std::ofstream(run / "quit.script") << "wait 500\nkey n\nwait 9000\nkey esc\nwait 3000\n";
  RunCommand("cd " + Quoted(run) + " && " + Quoted(top / "build" / "src" / "vok") +
                 " --headless --script quit.script --out .",
             &code);
  EXPECT_EQ(code, 0);
  std::string final_text, credits;
  ASSERT_TRUE(host::ReadFile(run / "final.txt", final_text));
  EXPECT_NE(final_text.find("and everyone who reads issue #7.   Issue #8: autumn."),
            std::string::npos)
      << final_text;
  ASSERT_TRUE(host::ReadFile(top / "build" / "archive" / "credits.html", credits));
  EXPECT_NE(credits.find("Issue #8: autumn."), std::string::npos);

  // The web site and vok.exe carry the same credits, where they can be made.
  struct Other {
    bool can;
    fs::path program;
    const char* skipped;
  };
  const char* mingw = std::getenv("VOK_MINGW_PREFIX");
  const Other others[] = {
      {fs::exists("/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake"),
       top / "build" / "web" / "site" / "vok.wasm", "no web site: emscripten is not installed"},
      {mingw != nullptr && *mingw != 0, top / "build" / "windows" / "src" / "vok.exe",
       "no vok.exe: VOK_MINGW_PREFIX is not set"},
  };
  for (const Other& other : others) {
    if (!other.can) {
      std::printf("skipped: %s\n", other.skipped);
      continue;
    }
    std::string bytes;
    ASSERT_TRUE(host::ReadFile(other.program, bytes)) << other.program << "\n" << out;
    EXPECT_NE(bytes.find("Issue #8: autumn."), std::string::npos) << other.program;
  }
  fs::remove_all(top);
}

TEST(KitBuild, ABrokenFolderIsNotBuilt) {
  const fs::path top = FreshDirForThisTest("kit");
  CopyIssue(top / "issue", "menu 6 items: 2", "menu 6 items: 3");
  int code = -1;
  const std::string out = RunCommand(
      "'" VOK_KIT "' build " + Quoted(top / "issue") + " " + Quoted(top / "build") + " 2>&1",
      &code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("issue.txt:"), std::string::npos) << out;
  EXPECT_NE(out.find(": menu 6 shows 3 items, but item 6.3 is missing"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(top / "build"));
  fs::remove_all(top);
}
