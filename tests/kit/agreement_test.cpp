// vok-kit check and the build agree: on each of a few odd folders, check
// passes exactly when the build's front half (configuring the engine for
// the folder and compiling its manifest, reviews, articles and art) does.
// In the shared build folder, after the whole builds of the other tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/read_file.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// The build's front half for the folder, in the shared build folder, as
// `vok-kit build` configures it; true when every step succeeds.
bool FrontHalfBuilds(const fs::path& issue) {
  const std::string build = Quoted(SharedBuild());
  int code = -1;
  RunCommand("cmake -S " + Quoted(std::getenv("VOK_SOURCE_DIR")) + " -B " + build +
                 " -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOK_BENCH=OFF -DVOK_TESTS=OFF " +
                 Quoted("-DVOK_ISSUE_DIR=" + issue.string()) + " >/dev/null 2>&1 && " +
                 "cmake --build " + build +
                 " --target vok_issue_data_header vok_issue_files vok_advert_picture "
                 "assets/articles/article_data.cpp >/dev/null 2>&1",
             &code);
  return code == 0;
}

}  // namespace

TEST(KitAgreement, CheckPassesExactlyTheFoldersThatBuild) {
  const fs::path top = FreshDirForThisTest("kit");
  struct Case {
    const char* what;
    const char* folder;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"texts saved with CR LF and a byte-order mark", "issue",
       [](const fs::path& d) {
         for (const char* file : {"reviews/00-tunnel-fury.txt", "issue.txt"}) {
           std::string text, dos = "\xEF\xBB\xBF";
           ASSERT_TRUE(host::ReadFile(d / file, text));
           for (const char ch : text) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
           std::ofstream(d / file, std::ios::binary) << dos;
         }
       }},
      {"an empty manifest", "issue", [](const fs::path& d) { std::ofstream(d / "issue.txt"); }},
      {"a ';' in a review's name", "issue",
       [](const fs::path& d) {
         fs::copy_file(d / "reviews/00-tunnel-fury.txt", d / "reviews/11-a;b.txt");
       }},
      {"a link to nothing among the reviews", "issue",
       [](const fs::path& d) { fs::create_symlink("gone.txt", d / "reviews/11-gone.txt"); }},
      {"a folder named with a ';'", "my issue;x", [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    const fs::path dir = top / c.folder;
    fs::remove_all(dir);
    CopyIssue(dir, {});
    c.make(dir);
    int code = -1;
    const std::string out = RunKit({"check", dir.string()}, code);
    EXPECT_EQ(code == 0, FrontHalfBuilds(dir)) << c.what << "\n" << out;
  }
  fs::remove_all(top);
}
