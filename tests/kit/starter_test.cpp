// vok-kit new, then check and build: the starter issue passes every rule,
// builds as it is with its archive, and a reader touring it headless
// reaches its three reviews (their extracts), its article, its board
// screen and its credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/png.h"
#include "host/read_file.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& path) {
  std::string text;
  host::ReadFile(path, text);
  return text;
}

// A page's buttons stand on row 189, whose top edge is white: "Quit" at
// x 8..36, the paging buttons from x 50, "Extract" about x 200.
bool ButtonEdgeAt(const host::Image& shot, int x) {
  const uint8_t* p = &shot.rgb[(size_t(189) * shot.width + x) * 3];
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

host::Image Shot(const fs::path& dir, const std::string& name) {
  host::Image img;
  EXPECT_TRUE(host::ReadPng((dir / (name + ".png")).string(), img)) << name;
  return img;
}

}  // namespace

TEST(KitStarter, ANewIssuePassesItsChecksBuildsAndShowsItsPages) {
  // Built into its default folder beside it, the one the build tests share.
  const fs::path top = SharedBuild().parent_path();
  fs::remove_all(top / "pulse");
  int code = -1;
  std::string out = RunKit({"new", "pulse", "--title", "Nova"}, code, top);
  ASSERT_EQ(code, 0) << out;
  out = RunKit({"check", "pulse"}, code, top);
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out, "");
  out = RunKit({"build", "pulse", "--native-only"}, code, top);
  ASSERT_EQ(code, 0) << out;
  const fs::path vok = SharedBuild() / "src" / "vok";
  ASSERT_TRUE(fs::exists(vok)) << out;
  // Its archive, from a walk through the running magazine: a page for each
  // review and the article, with their text.
  const fs::path archive = SharedBuild() / "archive";
  for (const char* page :
       {"page-000-quarry-run.html", "page-001-tithe-of-kings.html", "page-002-saltmarsh-manor.html",
        "screen-110-harbour-lights-bbs-ansi.html", "advert-1-harbour-lights-bbs-vga.html"}) {
    EXPECT_TRUE(fs::exists(archive / page)) << page;
  }
  EXPECT_NE(FileText(archive / "page-100-from-the-editor-s-desk.html")
                .find("Welcome to issue #1 of Nova."),
            std::string::npos);

  // Through the first group's two reviews and the second's one, each
  // extracted; back to the top, the editor's page, the board's screen,
  // and out through the top menu to the credits.
  const std::string review = "wait 500\nkey e\nwait 1200\nkey esc\nwait 300\n";
  const std::string script =
      "wait 500\nkey n\nwait 9000\nkey 1\nwait 300\nkey 1\nwait 300\nshot nimbus\n"
      "key 1\nwait 500\nshot review\nkey e\nwait 1200\nkey esc\nwait 300\nkey 2\n" +
      review + "key esc\nwait 300\nkey 2\nwait 300\nkey 1\n" + review +
      "key esc\nwait 300\nkey esc\nwait 300\nkey 2\nwait 500\nshot article\nkey esc\nwait 300\n"
      "key 3\nwait 300\nkey 2\nwait 2000\nshot bbs\nkey x\nwait 1000\nkey esc\nwait 300\n"
      "key esc\nwait 3000\n";
  const fs::path run = FreshDirForThisTest("kit");
  std::ofstream(run / "tour.script") << script;
  RunCommand("cd " + Quoted(run) + " && " + Quoted(vok) +
                 " --headless --script tour.script --out . >stdout.txt 2>stderr.txt",
             &code);
  EXPECT_EQ(code, 0) << FileText(run / "stderr.txt");

  // The three reviews, as the reader keeps them.
  const struct {
    const char* file;
    const char* lines;
  } extracts[] = {
      {"Quarry_R.rev", "Game Name:Quarry Run\r\n"},
      {"Saltmars.rev", "Game Name:Saltmarsh Manor\r\n"},
      {"Tithe_of.rev", "Game Name:Tithe of Kings\r\n"},
  };
  for (const auto& e : extracts) {
    const std::string rev = FileText(run / e.file);
    EXPECT_EQ(rev.substr(0, std::string(e.lines).size()), e.lines) << e.file;
  }
  EXPECT_NE(FileText(run / "Quarry_R.rev").find("\r\nReviewed By: Kestrel\r\n"), std::string::npos);
  EXPECT_NE(FileText(run / "Tithe_of.rev").find("\r\nGame Type: Strategy\r\n"), std::string::npos);
  // A review's page has "Extract"; the article's 38 lines page on, with no
  // "Extract".
  const host::Image page = Shot(run, "review"), article = Shot(run, "article");
  ASSERT_EQ(page.width, 320);
  ASSERT_EQ(article.width, 320);
  EXPECT_TRUE(ButtonEdgeAt(page, 200));
  EXPECT_TRUE(ButtonEdgeAt(article, 30));
  EXPECT_TRUE(ButtonEdgeAt(article, 50));
  EXPECT_FALSE(ButtonEdgeAt(article, 200));
  // The board's screen and the credits, in text mode.
  const std::string bbs = FileText(run / "bbs.txt"), credits = FileText(run / "final.txt");
  EXPECT_NE(bbs.find("Number ....... +1 (207) 555-0163"), std::string::npos) << bbs;
  EXPECT_NE(bbs.find("Home board of Nova, the PC games magazine on disk."), std::string::npos);
  EXPECT_NE(credits.find("Nova █▓▒░   Issue #1 · March 1995"), std::string::npos) << credits;
  EXPECT_NE(credits.find("Greetings to NIMBUS, FATHOM"), std::string::npos) << credits;
  fs::remove_all(run);

  // Previewed headless, by the guide's line as written: a save of a review
  // is in the archive soon after, and Ctrl+C ends the preview. (Its window
  // line needs a display.)
  std::string preview;
  for (const std::string& line : GuideBlock(Guide(), "## Previewing while you edit")) {
    if (line.find("--headless") != std::string::npos) preview = line.substr(0, line.find(" #"));
  }
  ASSERT_NE(preview, "");
  RunCommand("cd " + Quoted(top) + " && { PATH=" + Quoted(fs::path(VOK_KIT).parent_path()) +
             ":\"$PATH\" " + AtHome(preview, top) + " >preview.txt 2>&1 & echo $! >preview.pid; }");
  const fs::path quarry_page = archive / "page-000-quarry-run.html";
  const auto wait_for = [&](const std::string& text) {
    for (int tries = 0; tries < 600; ++tries) {  // at most a minute
      if (FileText(top / "preview.txt").find(text) != std::string::npos) return true;
      RunCommand("sleep 0.1");
    }
    return false;
  };
  ASSERT_TRUE(wait_for("every save builds the issue again")) << FileText(top / "preview.txt");
  std::string quarry = FileText(top / "pulse/reviews/01-quarry-run.txt");
  quarry.replace(quarry.find("You drive an ore truck"), 22, "You steer an ore truck");
  std::ofstream(top / "pulse/reviews/01-quarry-run.txt", std::ios::binary) << quarry;
  EXPECT_TRUE(wait_for("built again in")) << FileText(top / "preview.txt");
  EXPECT_NE(FileText(quarry_page).find("You steer an ore truck"), std::string::npos);
  const std::string pid = "$(cat " + Quoted(top / "preview.pid") + ")";
  RunCommand("kill -INT " + pid);
  RunCommand("timeout 10 sh -c 'while kill -0 " + pid + " 2>/dev/null; do sleep 0.1; done'", &code);
  EXPECT_EQ(code, 0) << "the preview did not end on Ctrl+C";
  fs::remove(top / "preview.txt");
  fs::remove(top / "preview.pid");
  fs::remove_all(top / "pulse");
}
