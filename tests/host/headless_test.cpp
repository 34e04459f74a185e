// The headless host: scripts, snapshots and the end of a run.
#include "host/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/display.h"
#include "host/png.h"
#include "host/read_file.h"
#include "pc/console.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/timing.h"
#include "pc/video.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// The result of the read is not passed on, so the tests assert the picture's width and height
// before they look at pixels.
host::Image ReadPng(const fs::path& path) {
  host::Image img;
  host::ReadPng(path.string(), img);
  return img;
}

// Points at the pixel's red, green and blue bytes inside the image. It checks no bounds, and the
// pointer is good only while the image lives and keeps its data.
const uint8_t* Pixel(const host::Image& img, int x, int y) {
  return &img.rgb[(size_t(y) * img.width + x) * 3];
}

// A tiny program: a picture in mode 13h, then text; it waits for keys.
void TinyProgram() {
  pc::SetMode(0x13);
  // The DAC moves on to the next entry after three colour writes, so entry 2 follows without being
  // selected. Its levels run from 0 to 63, and 63 appears as 255 in the snapshot.
  pc::Out(0x3C8, 1);
  pc::Out(0x3C9, 63), pc::Out(0x3C9, 0), pc::Out(0x3C9, 0);  // 1: red
  pc::Out(0x3C9, 0), pc::Out(0x3C9, 0), pc::Out(0x3C9, 63);  // 2: blue
  pc::Mem(0xA000, 0) = 1;
  // Offset 63999 is the last pixel of the 320x200 picture, so the two dots mark opposite corners.
  pc::Mem(0xA000, 199 * 320 + 319) = 2;
  // Other keys are read and dropped, so the picture stays until the script sends t.
  while (pc::ReadKey() != 't') {
  }
  pc::SetMode(0x03);
  pc::TextColor(14);
  pc::TextBackground(1);
  pc::Write("VOK");
  // The program never returns by itself; the run ends when the host reaches the end of the script.
  for (;;) pc::ReadKey();
}

// Each test gets a fresh folder before it starts, and the folder is removed afterwards, so no
// snapshot of one test can be read by another.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override { out = FreshDirForThisTest("headless"); }
  void TearDown() override { fs::remove_all(out); }
  fs::path out;
};

TEST_F(Headless, SnapshotsShowWhatTheProgramDrew) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  // Waits add up on the script's clock: the first shot is taken at 100 ms, then t is pressed, and
  // the second shot follows at 150 ms, which gives the program time to switch to text.
  ASSERT_TRUE(host::ParseScript("# the smoke test\nwait 100\nshot gfx\nkey t\nwait 50\nshot text\n",
                                steps, error))
      << error;
  host::HeadlessHost headless(steps, out.string(), 60'000'000'000);
  pc::PowerOn(pc::MachineConfig{}, &headless);
  EXPECT_EQ(pc::RunProgram(TinyProgram), 0);  // ended by the script's end
  ASSERT_TRUE(headless.Finish("", "", error)) << error;

  const host::Image gfx = ReadPng(out / "gfx.png");
  ASSERT_EQ(gfx.width, 320);
  ASSERT_EQ(gfx.height, 200);
  EXPECT_EQ(Pixel(gfx, 0, 0)[0], 255);
  EXPECT_EQ(Pixel(gfx, 0, 0)[2], 0);
  EXPECT_EQ(Pixel(gfx, 319, 199)[2], 255);
  // The neighbour of the red dot must stay black, so a pixel drawn too wide would be caught.
  EXPECT_EQ(Pixel(gfx, 1, 0)[0], 0);

  const host::Image text = ReadPng(out / "text.png");
  ASSERT_EQ(text.width, 720);
  ASSERT_EQ(text.height, 400);
  // "V" in yellow on blue in the first cell: its top rows are the left and
  // right strokes; the ninth column is background.
  const uint8_t* bg = Pixel(text, 8, 2);
  EXPECT_EQ(bg[2], 170);
  const uint8_t* stroke = Pixel(text, 0, 2);
  EXPECT_EQ(stroke[0], 255);
  EXPECT_EQ(stroke[1], 255);
  // A cell is 9 pixels wide (720 / 80), so three letters end before x = 27, and 27 + 4 lies in the
  // middle of the fourth cell.
  EXPECT_EQ(Pixel(text, 27 + 4, 8)[0], 0);  // beyond "VOK": black background

  std::ifstream final_txt(out / "final.txt");
  std::string first;
  std::getline(final_txt, first);
  // The comparison is exact: the rest of the 80-column row must not appear as trailing blanks.
  EXPECT_EQ(first, "VOK");
}

TEST_F(Headless, SameScriptGivesTheSameFramesBitForBit) {
  std::string images[2];
  for (std::string& image : images) {
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(host::ParseScript("wait 30\nkey t\nwait 45\nshot s\n", steps, error));
    host::HeadlessHost headless(steps, out.string(), 60'000'000'000);
    pc::PowerOn(pc::MachineConfig{}, &headless);
    pc::RunProgram(TinyProgram);
    // Both runs write the same s.png, so its bytes are read before the next run replaces them.
    host::ReadFile(out / "s.png", image);
  }
  // Without this check, two snapshots that could not be read would count as equal.
  EXPECT_FALSE(images[0].empty());
  EXPECT_EQ(images[0], images[1]);
}

TEST(Script, BadLinesAreNamed) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {{"wait x\n", "line 1"},
               {"key nosuchkey\n", "unknown key"},
               {"\nclick 10\n", "line 2"},
               {"dance\n", "unknown step"},
               {"shot a/b\n", "plain NAME"},
               {"wait -5\n", "milliseconds"},
               // Function keys are f and a number 1..10, nothing else.
               {"key fo\n", "unknown key"},
               {"key f1x\n", "unknown key"},
               {"key f+1\n", "unknown key"},
               {"key f 1\n", "unknown key"},
               {"key f0\n", "unknown key"},
               {"key f01\n", "unknown key"},
               // Numbers that do not fit are refused with their line.
               {"mouse 2147483647 0\n", "line 1"},
               {"click 0 -32769\n", "-32768..32767"},
               {"mouse 99999999999 0\n", "X Y"},
               {"wait 2147483648\n", "milliseconds"}};
  for (const Case& c : cases) {
    std::vector<host::ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(host::ParseScript(c.text, steps, error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::vector<host::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(host::ParseScript("key a\nkey esc\nkey alt+q\nkey f10\ntype hi!\nwait 5\nclick 1 2\n",
                                steps, error));
  // The four keys give four steps, "hi!" gives one for each of its three characters, the click is
  // the eighth and the end the ninth. A wait adds no step of its own; it moves the time of those
  // after it, so steps[7], the click, is at 5 ms.
  ASSERT_EQ(steps.size(), 9u);  // and the end, after the last wait
  EXPECT_EQ(steps[1].ascii, 27);
  EXPECT_EQ(steps[2].scan, 0x10);
  EXPECT_EQ(steps[3].scan, 0x44);
  EXPECT_EQ(steps[6].ascii, '!');
  EXPECT_EQ(steps[7].at_ns, 5'000'000);
  // Both ends of the coordinate range are themselves allowed.
  ASSERT_TRUE(host::ParseScript("key f1\nmouse -32768 32767\n", steps, error)) << error;
}

// Waits that add up past the longest run are refused at the line that
// crosses it, before the script's clock could overflow.
TEST(Script, ClockStopsAtTheLongestRun) {
  std::string text;
  const int64_t per_line_ms = 2'000'000'000;
  // Each line waits 2,000,000,000 ms, which is 2 * 10^15 ns, so this is how many such lines fit
  // into the longest run.
  const int64_t lines = host::kLongestRunNs / (per_line_ms * 1'000'000);
  for (int64_t n = 0; n < lines; ++n) text += "wait 2000000000\n";
  std::vector<host::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(host::ParseScript(text, steps, error)) << error;
  // Reaching the limit exactly is allowed; the next wait is the first to be refused.
  EXPECT_EQ(steps.back().at_ns, host::kLongestRunNs);
  text += "wait 2000000000\n";
  // These waits alone come to about 9.23 * 10^18 ns, more than a signed 64-bit count can hold. A
  // parser that added everything up before checking would overflow.
  for (int n = 0; n < 4300; ++n) text += "wait 2147483647\n";
  steps.clear();
  ASSERT_FALSE(host::ParseScript(text, steps, error));
  // The space after the number keeps a longer line number with the same first digits from
  // matching.
  EXPECT_NE(error.find("line " + std::to_string(lines + 1) + " "), std::string::npos) << error;
}

// A bad line is named by its start, printable, however long or binary.
TEST(Script, BadLinesAreShownCut) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  ASSERT_FALSE(host::ParseScript("dance " + std::string(10'000'000, 'x') + "\n", steps, error));
  // The quoted line is cut at 40 characters: "dance " takes 6, which leaves 34 of the x's before
  // the dots.
  EXPECT_EQ(error, "script line 1 'dance " + std::string(34, 'x') + "...': unknown step");
  // The length of 6 leaves the newline out, so this also covers a last line without one. Bytes
  // that cannot be printed are shown as \x and two hex digits, which keeps the escape sequence
  // from reaching a terminal.
  ASSERT_FALSE(host::ParseScript(std::string("\x01\xFF\x1B[2J\n", 6), steps, error));
  EXPECT_EQ(error, "script line 1 '\\x01\\xFF\\x1B[2J': unknown step");
}

TEST_F(Headless, ScriptFileMustBeReadable) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  // A folder exists and may even open, so the reader has to notice that reading from it fails.
  EXPECT_FALSE(host::ReadScript(out.string(), steps, error));  // a folder
  EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;
  EXPECT_FALSE(host::ReadScript((out / "missing").string(), steps, error));
  EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;
  std::ofstream(out / "bad.txt") << "wait 1\ndance\n";
  EXPECT_FALSE(host::ReadScript((out / "bad.txt").string(), steps, error));
  // An error in a script file names the file first and then the line.
  EXPECT_NE(error.find("bad.txt': script line 2"), std::string::npos) << error;
  std::ofstream(out / "good.txt") << "wait 1\nkey esc\n";
  EXPECT_TRUE(host::ReadScript((out / "good.txt").string(), steps, error)) << error;
}

// Numbers in a script are plain decimal, as in the options.
TEST(Script, NumbersArePlainDecimal) {
  for (const char* bad : {"wait 0x10\n", "wait +5\n", "wait 1.5\n", "wait 1e3\n", "mouse 0x1 2\n",
                          "click 1 +2\n", "mouse 1e2 3\n", "wait 5ms\n", "wait -0\n"}) {
    std::vector<host::ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(host::ParseScript(bad, steps, error)) << bad;
  }
  std::vector<host::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(host::ParseScript("wait 010\nclick -5 007\n", steps, error)) << error;
  // Leading zeros do not mean octal: 010 is ten, so the click comes at 10 ms and not at 8.
  EXPECT_EQ(steps[0].at_ns, 10'000'000);
  EXPECT_EQ(steps[0].x, -5);
  EXPECT_EQ(steps[0].y, 7);
}

// A script is read up to its limit, however endless the file.
TEST_F(Headless, LongScriptsAreRefused) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  const std::string limit = std::to_string(host::kLongestScriptBytes);
  // This source never ends, so the reader must stop at the limit by itself rather than look for
  // the end or a size first.
  EXPECT_FALSE(host::ReadScript("/dev/zero", steps, error));
  EXPECT_EQ(error, "the script '/dev/zero' is longer than " + limit + " bytes");
  std::string text = "wait 1\n";
  // Filling up with # makes the second line one long comment, so the script is valid and exactly
  // as long as the limit. One more newline, below, is enough to have it refused.
  text.resize(host::kLongestScriptBytes, '#');
  std::ofstream(out / "full.txt") << text;
  EXPECT_TRUE(host::ReadScript((out / "full.txt").string(), steps, error)) << error;
  std::ofstream(out / "over.txt") << text << "\n";
  EXPECT_FALSE(host::ReadScript((out / "over.txt").string(), steps, error));
  EXPECT_NE(error.find("is longer than " + limit), std::string::npos) << error;
}

// The recordings are checked before anything runs: where they go, and that
// no two files of the run are one.
TEST_F(Headless, OutputsAreCheckedBeforeTheRun) {
  fs::create_directories(out / "o");
  std::ofstream(out / "script.txt") << "shot menu\n";
  // A hard link gives the script a second, unrelated name. Comparing paths as text would miss that
  // a recording written there overwrites the script.
  fs::create_hard_link(out / "script.txt", out / "linked.wav");
  const std::string o = (out / "o").string(), d = out.string();
  const struct {
    std::string wav, heard, script_text;
    std::string said;  // empty: accepted
  } cases[] = {
      {d + "/a.wav", d + "/b.wav", "shot menu\n", ""},
      {"", "", "shot menu\nshot menu\n", ""},  // a shot taken again
      {o + "/menu.wav", "", "shot menu\n", ""},
      {d, "", "", "it is a folder"},
      {"", d + "/missing/a.wav", "", "there is no folder"},
      {o + "/final.png", "", "", "--wav and final.png are one file"},
      {o + "/../o/speaker.wav", "", "", "--wav and speaker.wav are one file"},
      {d + "/x.wav", d + "/./x.wav", "", "--wav and --wav-heard are one file"},
      {d + "/script.txt", "", "", "--wav and the script are one file"},
      {d + "/linked.wav", "", "", "--wav and the script are one file"},
      {o + "/menu.png", "", "shot menu\n", "--wav and shot menu are one file"},
      {"", "", "shot final\n", "final.png and shot final are one file"},
      {"", "", "shot speaker\n", "speaker.txt and shot speaker are one file"},
  };
  for (const auto& c : cases) {
    host::Options options;
    // The run's own files, such as final.png and speaker.wav, go into this folder, so their names
    // are taken before any shot or recording is placed. The clashing paths are spelled differently
    // on purpose, with ./ and ../, and most of the files do not exist yet.
    options.out_dir = o;
    options.wav = c.wav;
    options.wav_heard = c.heard;
    options.script = (out / "script.txt").string();
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(host::ParseScript(c.script_text, steps, error)) << error;
    const bool ok = host::CheckOutputs(options, steps, error);
    const std::string line = c.wav + " " + c.heard + " " + c.script_text;
    // An empty text marks a case that must be accepted; the others must fail and name both files
    // or the folder problem.
    if (c.said.empty()) {
      EXPECT_TRUE(ok) << line << ": " << error;
      continue;
    }
    EXPECT_FALSE(ok) << line;
    EXPECT_NE(error.find(c.said), std::string::npos) << line << ": " << error;
  }
  // The check must not create or leave any file, so whatever is found in the output folder is a
  // failure.
  for (const auto& entry : fs::directory_iterator(out / "o")) ADD_FAILURE() << entry.path();
}

TEST_F(Headless, OutputFolderIsMadeOrRefused) {
  std::string error;
  // Missing parent folders are made too, and a folder that already exists is accepted, as the
  // third call shows.
  EXPECT_TRUE(host::MakeOutputFolder((out / "a" / "b").string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(out / "a" / "b"));
  EXPECT_TRUE(host::MakeOutputFolder((out / "a").string(), error)) << error;
  std::ofstream(out / "file") << "x";
  EXPECT_FALSE(host::MakeOutputFolder((out / "file").string(), error));
  // A plain file in the middle of the path cannot hold a folder, so making the path fails.
  EXPECT_FALSE(host::MakeOutputFolder((out / "file" / "sub").string(), error));
  EXPECT_NE(error.find("cannot make the output folder"), std::string::npos) << error;
  // A folder that takes no files, even from root.
  if (fs::is_directory("/proc/self")) {
    EXPECT_FALSE(host::MakeOutputFolder("/proc/self", error));
    // Position 0 means that the message starts with these words; the reason that follows is left
    // open.
    EXPECT_EQ(error.find("cannot write into the output folder '/proc/self': "), 0u) << error;
  }
  // The check leaves nothing behind.
  EXPECT_TRUE(host::MakeOutputFolder((out / "a").string(), error)) << error;
  EXPECT_TRUE(fs::is_empty(out / "a" / "b"));
}

}  // namespace
