// The shell's own pieces on the emulated PC: the text fade, the keyboard
// signature, the error report, the input-device prompt and the volume that
// follows the closing fade.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "embedded/files.h"
#include "music/player.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "power_on.h"
#include "shell/vok.h"
#include "vga/palette.h"
#include "vga/pointer.h"

namespace {

struct DacChange {
  int reg = 0;
  std::array<uint8_t, 3> before = {}, after = {};
};

// Synchronised every sync_step_ns of machine time. It notes each change of
// the DAC between checkpoints, and once the keyboard buffer has run dry it
// may ask to quit, so that a prompt left waiting ends instead of hanging.
struct ShellHost : pc::Host {
  int64_t sync_step_ns = 1'000'000;
  bool watch_dac = false;
  bool quit_when_idle = false;
  std::array<uint8_t, 768> dac = {};
  std::vector<DacChange> changes;

  int64_t Sync(int64_t& now_ns) override {
    if (watch_dac) NoteDacChanges();
    if (quit_when_idle &&
        pc::MemW(pc::kBiosDataSeg, pc::kKbdHead) == pc::MemW(pc::kBiosDataSeg, pc::kKbdTail)) {
      pc::RequestQuit();
    }
    return now_ns + sync_step_ns;
  }
  void NoteDacChanges() {
    const auto& now = pc::Dac();
    for (int reg = 0; reg < 256; ++reg) {
      DacChange c;
      c.reg = reg;
      std::copy_n(&dac[size_t(reg) * 3], 3, c.before.begin());
      std::copy_n(&now[size_t(reg) * 3], 3, c.after.begin());
      if (c.before != c.after) changes.push_back(c);
    }
    dac = now;
  }
};

std::string Row(int row) {
  std::string text;
  for (int col = 0; col < 80; ++col) {
    text += char(pc::Mem(pc::kTextSeg, uint16_t(((row - 1) * 80 + col) * 2)));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::array<uint8_t, 3> DacEntry(int reg) {
  const auto& dac = pc::Dac();
  return {dac[size_t(reg) * 3], dac[size_t(reg) * 3 + 1], dac[size_t(reg) * 3 + 2]};
}

class Shell : public ::testing::Test {
 protected:
  void SetUp() override { PowerOn(pc::MachineConfig{}); }
  void TearDown() override {
    StopMusic();
    SoundPort = 0;
    UseMouse = false;
    MusicVolume = 256;
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  void PowerOn(pc::MachineConfig config) {
    if (directory_.empty()) {
      char name[] = "/tmp/vok_shell_XXXXXX";
      ASSERT_NE(::mkdtemp(name), nullptr);
      directory_ = name;
    }
    config.directory = directory_;
    PowerOnProgram(config, &host_);
    pc::ConsoleInit();
  }
  ShellHost host_;  // outlives everything the machine does in a test
  std::filesystem::path directory_;
};

// ---- the text fade ----

uint8_t Faded(uint8_t component) {
  while (component > 4) component = uint8_t(component - 4);
  return component;
}

TEST_F(Shell, TextFadeLeavesEachAttributeColourNearBlack) {
  EXPECT_EQ(Faded(63), 3);
  EXPECT_EQ(Faded(42), 2);
  EXPECT_EQ(Faded(21), 1);
  // Besides the EGA levels, components at and just above the threshold.
  pc::Regs set;
  set.ax = 0x1010, set.bx = 1, set.dx = 4 << 8, set.cx = 5 << 8 | 8;
  pc::VideoInt(set);
  const auto attribute = pc::AttributeRegisters();
  std::array<std::array<uint8_t, 3>, 256> before = {};
  for (int reg = 0; reg < 256; ++reg) before[size_t(reg)] = DacEntry(reg);
  TextPaletteFade();
  std::array<bool, 256> used = {};
  for (int a = 0; a < 16; ++a) {
    const int reg = attribute[size_t(a)];
    used[size_t(reg)] = true;
    const auto& was = before[size_t(reg)];
    const std::array<uint8_t, 3> expected = {Faded(was[0]), Faded(was[1]), Faded(was[2])};
    EXPECT_EQ(DacEntry(reg), expected) << "attribute " << a << ", DAC register " << reg;
  }
  // Attribute 6 shows DAC register 20 (brown); register 6 is not on the
  // text screen and keeps its colour, like every register no attribute uses.
  EXPECT_EQ(DacEntry(20), (std::array<uint8_t, 3>{2, 1, 0}));
  EXPECT_EQ(DacEntry(63), (std::array<uint8_t, 3>{3, 3, 3}));
  EXPECT_EQ(DacEntry(1), (std::array<uint8_t, 3>{4, 1, 4}));
  for (int reg = 0; reg < 256; ++reg) {
    if (!used[size_t(reg)]) {
      EXPECT_EQ(DacEntry(reg), before[size_t(reg)]) << "register " << reg;
    }
  }
}

TEST_F(Shell, TextFadeStepsOneAttributeAtATimeThroughTheVideoBios) {
  const auto attribute = pc::AttributeRegisters();
  // Passes that change something, per attribute: every write is one 1007h
  // and one 1010h call, after the 16 reads of 1007h and 1015h each.
  int writes = 0;
  for (int a = 0; a < 16; ++a) {
    const auto colour = DacEntry(attribute[size_t(a)]);
    const int top = std::max({colour[0], colour[1], colour[2]});
    writes += top > 4 ? (top - 4 + 3) / 4 : 0;
  }
  host_.sync_step_ns = pc::Costs::kVideoBiosCall;  // a checkpoint in every BIOS call
  host_.dac = pc::Dac();
  host_.watch_dac = true;
  const int64_t start_ns = pc::Now();
  TextPaletteFade();
  host_.NoteDacChanges();
  // Nothing but palette services: no port access, no wait.
  EXPECT_EQ(pc::Now() - start_ns, (32 + 2 * writes) * pc::Costs::kVideoBiosCall);
  ASSERT_EQ(int(host_.changes.size()), writes);
  int attribute_at = 0;
  for (const DacChange& c : host_.changes) {
    while (attribute_at < 16 && attribute[size_t(attribute_at)] != c.reg) ++attribute_at;
    ASSERT_LT(attribute_at, 16) << "register " << c.reg << " changed out of order";
    for (int k = 0; k < 3; ++k) {
      const int step = c.before[size_t(k)] - c.after[size_t(k)];
      EXPECT_TRUE(c.before[size_t(k)] > 4 ? step == 4 : step == 0)
          << "register " << c.reg << " component " << k;
    }
  }
}

// ---- the keyboard signature ----

TEST_F(Shell, ExitSignatureReplacesWhateverWasTypedAhead) {
  // The ring wrapped round: head and tail somewhere in the middle.
  for (int n = 0; n < 12; ++n) ASSERT_TRUE(pc::PushKey('a', 0x1E));
  for (int n = 0; n < 10; ++n) pc::ReadKey();
  for (int n = 0; n < 8; ++n) ASSERT_TRUE(pc::PushKey(0, 0x48));
  ASSERT_NE(pc::MemW(pc::kBiosDataSeg, pc::kKbdHead), 0x1E);

  WriteExitSignature();
  EXPECT_TRUE(pc::InterruptsEnabled());
  EXPECT_EQ(pc::MemW(pc::kBiosDataSeg, pc::kKbdHead), 0x1E);
  EXPECT_EQ(pc::MemW(pc::kBiosDataSeg, pc::kKbdTail), 0x30);
  const std::string expected = "\xFA\xFAV\xFAO\xFAK\xFA\xFA";
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(pc::MemW(pc::kBiosDataSeg, uint16_t(0x1E + 2 * k)), uint8_t(expected[size_t(k)]))
        << "word " << k << ": the character with scan code 0";
  }
  // 9 of the 15 entries: six more keys fit, the seventh does not.
  for (int n = 0; n < 6; ++n) EXPECT_TRUE(pc::PushKey('z', 0x2C));
  EXPECT_FALSE(pc::PushKey('z', 0x2C));
  std::string typed;
  for (int k = 0; k < 9; ++k) typed += char(pc::ReadKey());
  EXPECT_EQ(typed, expected);
}

// ---- the error report ----

void StopWithHalt1() {
  pc::SetExitProc(&ErrorReport);
  pc::Halt(1);
}

// What the stop of ThrowStop carries.
pc::ProgramStop stop_to_throw;
void ThrowStop() {
  pc::SetExitProc(&ErrorReport);
  throw stop_to_throw;
}

TEST_F(Shell, ErrorReportWritesItsLinesAndEndsWithTheStopsCode) {
  pc::Write("Please wait...");
  EXPECT_EQ(pc::RunProgram(&StopWithHalt1), 1);
  EXPECT_EQ(pc::GetExitProc(), nullptr);
  const std::vector<std::string> expected = {
      "Our apologies, an error has occured.  Please contact a VOK member with the",
      "following information:",  // and a blank
      "",
      "  Runtime Error 1 at 0:0",
      "",
      "Please also include a brief description of what the magazine was doing when",
      "the error occured.",
      "",
  };
  for (size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(Row(int(n) + 1), expected[n]);
  EXPECT_EQ(Row(9), "");  // no run-time message of its own after the report
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 9);
}

TEST_F(Shell, ErrorReportPrintsTheLocationAsUnsignedDecimals) {
  struct Case {
    uint16_t code;
    pc::FarPtr location;
    const char* line;
    int exit_code;
  };
  const Case cases[] = {
      {203, {0xB3A0, 0xFFF0}, "  Runtime Error 203 at 45984:65520", 203},
      {101, {0x8000, 0x0001}, "  Runtime Error 101 at 32768:1", 101},
      {2, {0x0000, 0x0203}, "  Runtime Error 2 at 0:515", 2},
      {0xFFFF, {0xFFFF, 0xFFFF}, "  Runtime Error -1 at 65535:65535", 255},
  };
  for (const Case& c : cases) {
    PowerOn(pc::MachineConfig{});
    stop_to_throw = pc::ProgramStop{c.code, c.location};
    EXPECT_EQ(pc::RunProgram(&ThrowStop), c.exit_code) << c.line;
    EXPECT_EQ(Row(4), c.line);
    EXPECT_EQ(Row(9), "") << c.line;
  }
}

// Once the report is up, nothing of the run stays behind, and the standard
// error says why it ended.
TEST_F(Shell, ErrorReportStopsTheMusicAndRemovesTheDataFiles) {
  ExtractFiles();
  InitPlayer();
  const pc::FarPtr bios_timer = pc::GetIntVec(8);
  SoundPort = DetectBlaster();
  ASSERT_NE(SoundPort, 0);
  ASSERT_EQ(LoadAndPlay("vok.snd", SoundPort, 4700), 0);
  ASSERT_TRUE(MusicPlaying);
  ASSERT_NE(pc::TimerDivisor(), 65536u);

  std::filesystem::remove(directory_ / "vokissue.txt");
  testing::internal::CaptureStderr();
  EXPECT_EQ(pc::RunProgram(&StopWithHalt1), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vok: Runtime Error 1 at 0:0\nvok: vokissue.txt was already gone\n");
  EXPECT_FALSE(MusicPlaying);
  EXPECT_EQ(pc::TimerDivisor(), 65536u);
  EXPECT_EQ(pc::GetIntVec(8), bios_timer);
  EXPECT_EQ(Row(4), "  Runtime Error 1 at 0:0");
  for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) {
    EXPECT_FALSE(std::filesystem::exists(directory_ / name)) << name;
  }
}

// ---- the input-device prompt ----

struct Key {
  uint8_t ascii = 0, scan = 0;
};
// Extended keys whose scan codes are the letters' codes: Right is 4Dh
// ('M'), Alt-F6 6Dh ('m'), Alt-F7 6Eh ('n'); plus F1, Escape, Enter.
constexpr Key kRight = {0, 0x4D}, kAltF6 = {0, 0x6D}, kAltF7 = {0, 0x6E}, kF1 = {0, 0x3B};
constexpr Key kEscape = {27, 0x01}, kEnter = {13, 0x1C};

TEST_F(Shell, PromptEndsOnlyOnMOrN) {
  struct Case {
    std::vector<Key> keys;
    bool use_mouse;
  };
  const Case cases[] = {
      {{{'m', 0x32}}, true},
      {{{'M', 0x32}}, true},
      {{{'n', 0x31}}, false},
      {{{'N', 0x31}}, false},
      {{kRight, kAltF6, {'x', 0x2D}, kEscape, {'n', 0x31}}, false},
      {{kAltF7, kF1, kEnter, {' ', 0x39}, {'M', 0x32}}, true},
  };
  for (const Case& c : cases) {
    PowerOn(pc::MachineConfig{});
    for (const Key& k : c.keys) ASSERT_TRUE(pc::PushKey(k.ascii, k.scan));
    pc::PushKey('n', 0x31);  // a key after the answer stays in the buffer
    ChooseInputDevice(true);
    EXPECT_EQ(UseMouse, c.use_mouse) << "first key " << int(c.keys[0].ascii);
    EXPECT_TRUE(pc::KeyPressed());
    EXPECT_EQ(pc::ReadKey(), 'n');
    EXPECT_FALSE(pc::KeyPressed());
  }
}

TEST_F(Shell, PromptKeepsWaitingThroughOtherKeys) {
  for (const Key& k :
       {kRight, kAltF6, kAltF7, kF1, kEscape, kEnter, Key{'y', 0x15}, Key{'1', 0x02}}) {
    ASSERT_TRUE(pc::PushKey(k.ascii, k.scan));
  }
  host_.quit_when_idle = true;
  EXPECT_THROW(ChooseInputDevice(true), pc::QuitRequest);
  pc::AcknowledgeQuit();
  EXPECT_FALSE(pc::KeyPressed());  // every key was read, none echoed
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Use:  [M]ouse [N]one");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(pc::WhereX(), 21);
  EXPECT_EQ(pc::WhereY(), 2);
}

TEST_F(Shell, PromptScreenWithADriver) {
  pc::PushKey('m', 0x32);
  ChooseInputDevice(true);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Use:  [M]ouse [N]one");
  EXPECT_EQ(Row(3), "Please wait...");
  EXPECT_EQ(pc::WhereY(), 4);
  // The driver's ranges: 0..1550 across, 10..189 down.
  pc::SetPointerMapping({1, 0, 1, 0});
  const auto position = [](int x, int y) {
    pc::MoveMouseToPixel(x, y);
    pc::Regs r;
    r.ax = 3;
    pc::MouseInt(r);
    return std::array<int, 2>{r.cx, r.dx};
  };
  EXPECT_EQ(position(5000, 5000), (std::array<int, 2>{1550, 189}));
  EXPECT_EQ(position(-5, -5), (std::array<int, 2>{0, 10}));
  EXPECT_EQ(position(700, 150), (std::array<int, 2>{700, 150}));
}

TEST_F(Shell, NoPromptWithoutADriver) {
  pc::MachineConfig config;
  config.mouse_driver = false;
  PowerOn(config);
  ASSERT_FALSE(DetectMouse());
  UseMouse = true;
  pc::PushKey('m', 0x32);
  ChooseInputDevice(false);
  EXPECT_FALSE(UseMouse);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Please wait...");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(pc::ReadKey(), 'm');  // nothing was asked, nothing read
}

// ---- the volume in the closing fade ----

// LowerVolume, counting the fade's entries and noting the entry at which
// the volume first reached 0.
int entries_seen = 0;
int silent_at = -1;
void CountingLowerVolume(uint8_t index) {
  LowerVolume(index);
  ++entries_seen;
  if (MusicVolume == 0 && silent_at < 0) silent_at = entries_seen;
}

TEST_F(Shell, ClosingFadeTakesTheVolumeDownWithThePicture) {
  struct Case {
    uint16_t port, start, end;
    int silent_at;
  };
  constexpr int kEntries = 126;  // 130..255 in each of the 64 passes
  const Case cases[] = {
      // Full volume reaches 0 at entry 240 of the last pass.
      {0x22C, 256, 0, 63 * kEntries + (240 - 130 + 1)},
      {0x22C, 0, 0, 1},  // switched off: stays at 0
      {0x22C, 10, 0, 2 * kEntries + (180 - 130 + 1)},
      {0, 256, 256, -1},  // no card: the volume is not touched
  };
  for (const Case& c : cases) {
    SoundPort = c.port;
    MusicVolume = c.start;
    entries_seen = 0;
    silent_at = -1;
    FadeOutBackground(&CountingLowerVolume);
    EXPECT_EQ(MusicVolume.load(), c.end) << "from " << c.start;
    EXPECT_EQ(entries_seen, 64 * kEntries);
    EXPECT_EQ(silent_at, c.silent_at) << "from " << c.start;
  }
}

TEST_F(Shell, VolumeStepsOnlyAtTheMultiplesOfThirty) {
  SoundPort = 0x22C;
  MusicVolume = 256;
  std::vector<int> lowered;
  for (int index = 0; index < 256; ++index) {
    const uint16_t before = MusicVolume;
    LowerVolume(uint8_t(index));
    if (MusicVolume != before) lowered.push_back(index);
  }
  EXPECT_EQ(lowered, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240}));
  EXPECT_EQ(MusicVolume.load(), 256 - 9);
}

}  // namespace
