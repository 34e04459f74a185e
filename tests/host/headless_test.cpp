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

namespace fs = std::filesystem;

namespace {

host::Image ReadPng(const fs::path& path) {
  host::Image img;
  host::ReadPng(path.string(), img);
  return img;
}

const uint8_t* Pixel(const host::Image& img, int x, int y) {
  return &img.rgb[(size_t(y) * img.width + x) * 3];
}

// A tiny program: a picture in mode 13h, then text; it waits for keys.
void TinyProgram() {
  pc::SetMode(0x13);
  pc::Out(0x3C8, 1);
  pc::Out(0x3C9, 63), pc::Out(0x3C9, 0), pc::Out(0x3C9, 0);  // 1: red
  pc::Out(0x3C9, 0), pc::Out(0x3C9, 0), pc::Out(0x3C9, 63);  // 2: blue
  pc::Mem(0xA000, 0) = 1;
  pc::Mem(0xA000, 199 * 320 + 319) = 2;
  while (pc::ReadKey() != 't') {
  }
  pc::SetMode(0x03);
  pc::TextColor(14);
  pc::TextBackground(1);
  pc::Write("VOK");
  for (;;) pc::ReadKey();
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    out = fs::temp_directory_path() /
          ("vok-headless-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override { fs::remove_all(out); }
  fs::path out;
};

TEST_F(Headless, SnapshotsShowWhatTheProgramDrew) {
  std::vector<host::ScriptStep> steps;
  std::string error;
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
  EXPECT_EQ(Pixel(text, 27 + 4, 8)[0], 0);  // beyond "VOK": black background

  std::ifstream final_txt(out / "final.txt");
  std::string first;
  std::getline(final_txt, first);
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
    host::ReadFile(out / "s.png", image);
  }
  EXPECT_FALSE(images[0].empty());
  EXPECT_EQ(images[0], images[1]);
}

TEST(Script, BadLinesAreNamed) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {{"wait x\n", "line 1"},       {"key nosuchkey\n", "unknown key"},
               {"\nclick 10\n", "line 2"},   {"dance\n", "unknown step"},
               {"shot a/b\n", "plain NAME"}, {"wait -5\n", "milliseconds"}};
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
  ASSERT_EQ(steps.size(), 9u);  // and the end, after the last wait
  EXPECT_EQ(steps[1].ascii, 27);
  EXPECT_EQ(steps[2].scan, 0x10);
  EXPECT_EQ(steps[3].scan, 0x44);
  EXPECT_EQ(steps[6].ascii, '!');
  EXPECT_EQ(steps[7].at_ns, 5'000'000);
}

}  // namespace
