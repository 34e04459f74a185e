// vok-kit build, the native part: a copy of the shipped issue with its own
// credits builds into a folder of its own and shows them; a broken folder
// is not built. (cross_build_test.cpp: its web site and vok.exe.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/read_file.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

TEST(KitBuild, AnIssueOfItsOwnBuildsAndShowsItsCredits) {
  // A folder name no shell should see unquoted: it is passed as it is.
  const fs::path top = FreshDirForThisTest("kit");
  const fs::path issue = top / "issue 7 $(touch pwned)";
  CopyIssue(issue, {{kShippedCreditsEnd, kCopyCreditsEnd}});
  int code = -1;
  const std::string out =
      RunKit({"build", issue.string(), SharedBuild().string(), "--native-only"}, code, top);
  ASSERT_EQ(code, 0) << out;
  EXPECT_FALSE(fs::exists(top / "pwned"));
  EXPECT_FALSE(fs::exists(issue / "pwned"));
  EXPECT_EQ(out.find("web/site"), std::string::npos) << out;
  EXPECT_EQ(out.find("vok.exe"), std::string::npos) << out;

  const fs::path run = top / "run";
  fs::create_directories(run);
  std::ofstream(run / "quit.script") << "wait 500\nkey n\nwait 9000\nkey esc\nwait 3000\n";
  RunCommand("cd " + Quoted(run) + " && " + Quoted(SharedBuild() / "src" / "vok") +
                 " --headless --script quit.script --out .",
             &code);
  EXPECT_EQ(code, 0);
  std::string final_text, credits;
  ASSERT_TRUE(host::ReadFile(run / "final.txt", final_text));
  EXPECT_NE(final_text.find(std::string("and everyone who ") + kCopyCreditsEnd), std::string::npos)
      << final_text;
  ASSERT_TRUE(host::ReadFile(SharedBuild() / "archive" / "credits.html", credits));
  EXPECT_NE(credits.find("Issue #8: autumn."), std::string::npos);
  fs::remove_all(top);
}

TEST(KitBuild, ABrokenFolderIsNotBuilt) {
  const fs::path top = FreshDirForThisTest("kit");
  CopyIssue(top / "issue", {{"menu 6 items: 2", "menu 6 items: 3"}});
  int code = -1;
  const std::string out =
      RunKit({"build", (top / "issue").string(), (top / "build").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("issue.txt:"), std::string::npos) << out;
  EXPECT_NE(out.find(": menu 6 shows 3 items, but item 6.3 is missing"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(top / "build"));
  fs::remove_all(top);
}
