// vok-kit new: the starter is written whole, with its title in its texts,
// into a new or empty folder only; anything else is refused and left as it
// was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/read_file.h"
#include "kit_test_support.h"
#include "new_issue.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// Every file under dir, by its path in dir, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // Only regular files enter the map, so an empty folder leaves no trace in it, and a test that
  // cares about one must look for it separately.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::string bytes;
    host::ReadFile(e.path(), bytes);
    // The generic form puts forward slashes in the keys on every platform, so they match literals
    // such as "art/balls.txt" below.
    files[fs::relative(e.path(), dir).generic_string()] = bytes;
  }
  return files;
}

}  // namespace

// Each case runs vok-kit inside the test's own folder with a relative path, so the messages can be
// matched against that same short path. The cases cover a folder to be created, one that exists
// but is empty, and one whose parents are missing too.
TEST(KitNew, WritesTheStarterWithItsTitleIntoANewOrEmptyFolder) {
  const fs::path top = FreshDirForThisTest("kit");
  fs::create_directories(top / "empty");
  // The title is expected without its outer spaces, and the signature as capital letters only: "
  // Nova 95 " gives "Nova 95" and NOVA, while "Byteshift Weekly" gives BYTESH, cut at six letters.
  const struct {
    std::string dir;                 // in top
    std::vector<std::string> title;  // the option, if any
    std::string expected;            // the title the texts carry
    std::string signature;           // typed for the DOS prompt at the exit
  } cases[] = {
      {"pulse", {}, kDefaultStarterTitle, "PULSE"},
      {"empty", {"--title", " Nova 95 "}, "Nova 95", "NOVA"},
      {"zines/more/mine", {"--title", "Byteshift Weekly"}, "Byteshift Weekly", "BYTESH"},
  };
  for (const auto& c : cases) {
    int code = -1;
    // The title vector is either empty or holds the option and its value, so indexes 0 and 1 are
    // valid whenever the second branch is taken.
    const std::string out = c.title.empty()
                                ? RunKit({"new", c.dir}, code, top)
                                : RunKit({"new", c.dir, c.title[0], c.title[1]}, code, top);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("vok-kit check " + c.dir), std::string::npos) << out;
    EXPECT_NE(out.find("vok-kit build " + c.dir), std::string::npos) << out;
    EXPECT_NE(out.find(c.dir + "-build/src/vok"), std::string::npos) << out;
    const std::map<std::string, std::string> files = Contents(top / c.dir);
    for (size_t i = 0; i < kStarterFileCount; ++i) {
      EXPECT_TRUE(files.contains(kStarterFiles[i].name)) << c.dir << " " << kStarterFiles[i].name;
    }
    // The pictures and balls drawn for the title, and the song.
    for (const char* name : {"art/background.png", "art/intro_logo.png", "art/advert.png",
                             "art/balls.txt", "music/vok.mod"}) {
      EXPECT_TRUE(files.contains(name)) << c.dir << " " << name;
    }
    // Every file is searched, pictures and song included, so a placeholder left unfilled anywhere
    // fails the case.
    for (const auto& [name, bytes] : files) {
      for (const char* mark : {"@TITLE@", "@SIGNATURE@"}) {
        EXPECT_EQ(bytes.find(mark), std::string::npos) << c.dir << " " << name;
      }
    }
    // The line breaks on both sides make this match the whole line, so a title with leftover
    // spaces or extra text after it would fail.
    EXPECT_NE(files.at("issue.txt").find("\nmagazine: " + c.expected + "\n"), std::string::npos);
    EXPECT_NE(files.at("issue.txt").find("\nsignature: " + c.signature + "\n"), std::string::npos);
    for (const char* name : {"README.md", "articles/100-from-the-editors-desk.txt",
                             "ansi/110-harbour-lights-bbs.ans"}) {
      EXPECT_NE(files.at(name).find(c.expected), std::string::npos) << c.dir << " " << name;
    }
  }
  fs::remove_all(top);
}

// Its pictures are what artgen draws from its manifest, and its song
// keeps the module's rules.
TEST(KitNew, ThePicturesAreTheGeneratorsAndTheSongKeepsTheRules) {
  const fs::path top = FreshDirForThisTest("kit");
  int code = -1;
  const std::string out = RunKit({"new", "mine", "--title", "The Byte Herald"}, code, top);
  ASSERT_EQ(code, 0) << out;
  // The copy is taken before artgen runs in it, so "mine" keeps what vok-kit wrote. Equal maps
  // then mean that artgen changed no byte and added no file.
  fs::copy(top / "mine", top / "again", fs::copy_options::recursive);
  RunCommand("'" VOK_ARTGEN "' " + Quoted(top / "again") + " 2>&1", &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Contents(top / "mine"), Contents(top / "again"));
  // The checker must both print nothing, errors included, and exit with 0; the call overwrites the
  // code left by artgen.
  EXPECT_EQ(RunCommand("'" VOK_COMPOSER "' --check " + Quoted(top / "mine" / "music" / "vok.mod") +
                           " 2>&1",
                       &code),
            "");
  EXPECT_EQ(code, 0);
  fs::remove_all(top);
}

TEST(KitNew, RefusesAndLeavesEverythingAsItWas) {
  const fs::path top = FreshDirForThisTest("kit");
  fs::create_directories(top / "full" / "art");
  std::ofstream(top / "full" / "issue.txt") << "magazine: MINE\n";
  std::ofstream(top / "full" / "art" / "notes.txt") << "keep me\n";
  std::ofstream(top / "a file") << "not a folder\n";
  const std::map<std::string, std::string> before = Contents(top);
  const struct {
    std::initializer_list<std::string> args;
    int code;
    const char* says;  // in the output
  } cases[] = {
      {{"new", "full"}, 2, "full is not empty"},
      {{"new", "full", "--title", "NOVA"}, 2, "full is not empty"},
      {{"new", "a file"}, 2, "a file is there and is not a folder"},
      {{"new", "fresh", "--title", "SEVENTEEN LETTERS"},
       2,
       "the title is 17 characters long (at most 16); nothing written"},
      {{"new", "fresh", "--title", "  "}, 2, "the title has no letter"},
      {{"new", "fresh", "--title", "NO/SLASH"},
       2,
       "the title holds U+002F /, which the pictures cannot draw"},
      {{"new", "a file/fresh"}, 1, "cannot write a file/fresh"},
      {{"new"}, 2, "usage: vok-kit new DIR [--title TITLE]"},
      {{"new", "fresh", "more"}, 2, "usage:"},
      {{"new", "fresh", "--title"}, 2, "usage:"},
      {{"new", "fresh", "--colour", "red"}, 2, "usage:"},
  };
  for (const auto& c : cases) {
    int code = -1;
    const std::string out = RunKit(c.args, code, top);
    EXPECT_EQ(code, c.code) << *(c.args.begin() + 1) << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(Contents(top), before) << out;
    EXPECT_FALSE(fs::exists(top / "fresh"));
  }
  fs::remove_all(top);
}

// Ctrl+C at any moment of `new` leaves nothing in TMPDIR, and the folder
// either whole (the signal came after the last file) or not there at all.
TEST(KitNew, InterruptedAtAnyMomentLeavesNothingBehind) {
  const fs::path top = FreshDirForThisTest("kit");
  const fs::path tmp = top / "tmp";
  fs::create_directories(tmp);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  const fs::path whole = top / "whole";
  int code = -1;
  ASSERT_EQ((RunKit({"new", whole.string()}, code), code), 0);
  const std::map<std::string, std::string> expected = Contents(whole);
  // A run takes some 40 ms here: the signal falls before, during and after
  // its writes.
  for (int delay_ms = 0; delay_ms <= 60; delay_ms += 6) {
    const fs::path dir = top / ("run-" + std::to_string(delay_ms));
    const pid_t child = fork();
    if (child == 0) {
      char* const env[] = {const_cast<char*>(tmpdir.c_str()), nullptr};
      execle(VOK_KIT, VOK_KIT, "new", dir.c_str(), static_cast<char*>(nullptr), env);
      _exit(127);
    }
    ASSERT_GT(child, 0);
    usleep(useconds_t(delay_ms) * 1000);
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::is_empty(tmp)) << delay_ms << " ms";
    if (fs::exists(dir)) {
      EXPECT_EQ(Contents(dir).size(), expected.size()) << delay_ms << " ms";
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << delay_ms << " ms";
    }
  }
}
