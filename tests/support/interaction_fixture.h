#pragma once
// A powered-on PC in mode 13h with a recording host: speaker tones with
// the flash colour at their start, a hook run at every checkpoint, and a
// quit request once a run takes far longer than it should. The current
// directory is a fresh temporary folder; the program starts from its
// power-on state, with a mouse, the sound and the balls off.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "menu/menu_loop.h"
#include "music/module.h"
#include "music/player.h"
#include "music/sequencer.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "power_on.h"
#include "shell/vok.h"
#include "test_dir.h"
#include "vga/balls.h"
#include "vga/font.h"
#include "vga/pointer.h"
#include "vga/screen.h"

struct Tone {
  uint16_t hz = 0;
  int64_t ns = 0;
  uint8_t flash_red = 0;  // palette entry 31's red when the tone changed
};

class RecordingHost : public pc::Host {
 public:
  int64_t Sync(int64_t& now_ns) override {
    if (++syncs > sync_limit && !pc::QuitPending()) pc::RequestQuit();
    if (on_sync) on_sync();
    return now_ns + 50'000;
  }
  void SpeakerChanged(uint16_t hz, int64_t ns) override {
    tones.push_back({hz, ns, pc::Dac()[31 * 3]});
  }
  std::vector<uint16_t> Frequencies() const {
    std::vector<uint16_t> hz;
    for (const Tone& t : tones) hz.push_back(t.hz);
    return hz;
  }

  std::vector<Tone> tones;
  std::function<void()> on_sync;
  int64_t syncs = 0;
  int64_t sync_limit = 200'000;  // about ten seconds of machine time
};

inline void MovePointer(int x, int y) {
  pc::MoveMouseToPixel(x, y);
}
// The whole segment A000h, the frame and the bytes past it.
inline uint8_t* Frame() {
  return pc::MemPtr(0xA000, 0);
}
inline std::vector<uint8_t> FrameCopy() {
  return {Frame(), Frame() + 65536};
}
// A screen with no zero and no cursor colour in it.
inline uint8_t Pattern(int x, int y) {
  return uint8_t(130 + (x * 7 + y * 3) % 120);
}
inline void FillPattern() {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) Frame()[y * 320 + x] = Pattern(x, y);
}
inline std::array<uint8_t, 3> Entry(int i) {
  const auto& dac = pc::Dac();
  return {dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]};
}

class Interaction : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshDirForThisTest("interaction");
    pc::MachineConfig config;
    config.blaster_base = 0;
    config.directory = dir;
    PowerOnProgram(config, &host);
    SetVideoMode(0x13);
    PrerenderFont(1);
    PrerenderFont(2);
    UseMouse = true;
    SetMouseRanges();
    // Place the pointer by its top-left pixel, so that the tests say where
    // the hot spot is rather than the program.
    pc::SetPointerMapping({kPointerXDivisor, 0, 1, 0});
    SoundOn = false;
    SongLength = 1;
    BallsEnabled = false;
  }
  void TearDown() override {
    pc::PowerOn(pc::MachineConfig{}, nullptr);  // the host goes with the fixture
    std::filesystem::remove_all(dir);
  }

  // Runs f; false when it had to be stopped by the host's quit request.
  template <typename F>
  bool Finishes(F f) {
    try {
      f();
      return true;
    } catch (const pc::QuitRequest&) {
      pc::AcknowledgeQuit();
      return false;
    }
  }

  RecordingHost host;
  std::filesystem::path dir;
};
