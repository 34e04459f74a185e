// The devices of the emulated PC: DAC, retrace, timer interrupts, DSP,
// keyboard and mouse.
#include <gtest/gtest.h>

#include <vector>

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/ports.h"
#include "pc/sound_blaster.h"
#include "pc/video.h"

namespace {

struct RecordingHost : pc::Host {
  std::vector<std::pair<uint8_t, int64_t>> samples;
  // The next checkpoint is one millisecond of machine time ahead, and now_ns is left as it is, so
  // the host does not shift the clock.
  int64_t Sync(int64_t& now_ns) override { return now_ns + 1'000'000; }
  void DirectOutput(uint8_t s, int64_t ns) override { samples.emplace_back(s, ns); }
};

class Devices : public ::testing::Test {
 protected:
  void SetUp() override { pc::PowerOn(pc::MachineConfig{}, &host); }
  RecordingHost host;
};

TEST_F(Devices, DacAdvancesAcrossEntriesAndKeepsSixBits) {
  pc::Out(0x3C8, 254);
  // Three writes fill one entry and then move to the next, so these seven bytes cover entry 254,
  // entry 255 and the red of entry 0. Only the low six bits stay: 40h becomes 0, 41h becomes 1 and
  // FFh becomes 3Fh.
  for (uint8_t v : {0x40, 0x41, 0xFF, 1, 2, 3, 9}) pc::Out(0x3C9, v);
  const auto& dac = pc::Dac();
  EXPECT_EQ(dac[254 * 3 + 0], 0x00);
  EXPECT_EQ(dac[254 * 3 + 1], 0x01);
  EXPECT_EQ(dac[254 * 3 + 2], 0x3F);
  EXPECT_EQ(dac[255 * 3 + 0], 1);
  EXPECT_EQ(dac[255 * 3 + 2], 3);
  EXPECT_EQ(dac[0], 9);  // the index wraps from 255 to 0
  pc::Out(0x3C7, 255);
  EXPECT_EQ(pc::In(0x3C9), 1);
  EXPECT_EQ(pc::In(0x3C9), 2);
  EXPECT_EQ(pc::In(0x3C9), 3);
}

TEST_F(Devices, RetraceComesOncePerFrameForAboutTwoScanLines) {
  // Poll the status port for one second and measure the retrace intervals.
  int starts = 0;
  int64_t in_retrace_ns = 0, last = pc::Now();
  bool was = false;
  while (pc::Now() < 1'000'000'000) {
    const bool now_in = pc::In(0x3DA) & 8;
    // The whole interval since the last read counts as retrace when this read sees bit 3. What
    // that adds at the start of a retrace is offset by what is lost at its end. The loop ends only
    // because the port reads themselves move machine time on.
    if (now_in) in_retrace_ns += pc::Now() - last;
    if (now_in && !was) ++starts;
    was = now_in;
    last = pc::Now();
  }
  EXPECT_NEAR(starts, 70, 1);
  EXPECT_NEAR(double(in_retrace_ns) / starts, 64'000, 3'000);
}

TEST_F(Devices, TimerInterruptsAtTheProgrammedRate) {
  // The handler must be a plain function pointer, so its lambda cannot capture and the counter has
  // to be static. It is reset by hand because a static outlives one run of the test.
  static int count = 0;
  count = 0;
  pc::SetIntVec(
      8, +[] {
        ++count;
        // This is the end-of-interrupt command to the interrupt controller; without it the count
        // would stop at 1.
        pc::Out(0x20, 0x20);
      });
  // 36h selects channel 0, low byte then high byte, so the next two writes give divisor 253 and
  // 1193182 / 253 = 4716.1 interrupts per second. One second therefore holds 4716 or 4717,
  // depending on the phase.
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 253);
  pc::Out(0x40, 0);
  EXPECT_NEAR(1193182.0 / pc::TimerDivisor(), 4716.1, 0.05);
  const int64_t start = pc::Now();
  pc::WaitFor(1'000'000'000);
  EXPECT_GE(count, 4716);
  EXPECT_LE(count, 4717);
  EXPECT_EQ(pc::Now() - start, 1'000'000'000);

  // Masked: none; unmasked again: the one that was requested comes at once.
  count = 0;
  pc::Out(0x21, 0x01);
  pc::WaitFor(100'000'000);
  EXPECT_EQ(count, 0);
  pc::Out(0x21, 0x00);
  EXPECT_EQ(count, 1);

  // Disabled: deferred to the moment they are enabled, collapsed into one.
  count = 0;
  pc::DisableInterrupts();
  pc::Charge(10'000'000);
  EXPECT_EQ(count, 0);
  pc::EnableInterrupts();
  EXPECT_EQ(count, 1);
}

TEST_F(Devices, HandlerThatSendsNoEndOfInterruptBlocksTheNext) {
  static int count = 0;
  count = 0;
  pc::SetIntVec(
      8, +[] { ++count; });
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 0);
  pc::Out(0x40, 16);  // divisor 4096: about 291 per second
  // About 29 interrupts fall due in this tenth of a second, but the first stays in service and
  // holds back the rest.
  pc::WaitFor(100'000'000);
  EXPECT_EQ(count, 1);
}

TEST_F(Devices, BiosTimerCountsTicks) {
  pc::WaitFor(1'000'000'000);
  const uint32_t ticks = pc::MemW(0x40, 0x6C);
  EXPECT_NEAR(ticks, 18, 1);
}

TEST(Blaster, AnswersOnlyAtItsBase) {
  struct Case {
    uint16_t card, probe;
    bool found;
  };
  for (const Case c : {Case{0x220, 0x220, true}, Case{0x220, 0x240, false},
                       Case{0x260, 0x260, true}, Case{0, 0x220, false}}) {
    pc::MachineConfig config;
    config.blaster_base = c.card;
    pc::PowerOn(config, nullptr);
    // Writing 1 and then 0 to base + 6 resets the DSP, which then offers AAh as its answer. A card
    // base of 0 stands for no card.
    pc::Out(c.probe + 6, 1);
    pc::Out(c.probe + 6, 0);
    // An empty port reads FFh, so the status bit alone proves nothing: only
    // the AAh answer does.
    bool answered = false;
    for (int i = 0; i < 512 && !answered; ++i) {
      if (pc::In(c.probe + 0x0E) & 0x80) answered = pc::In(c.probe + 0x0A) == 0xAA;
    }
    EXPECT_EQ(answered, c.found) << std::hex << c.card << " " << c.probe;
  }
}

TEST_F(Devices, DspIsBusyAfterEachByteAndRecordsDirectOutput) {
  pc::Out(0x22C, 0xD1);
  EXPECT_TRUE(pc::In(0x22C) & 0x80);
  int reads = 0;
  while (pc::In(0x22C) & 0x80) ++reads;
  EXPECT_GE(reads, 1);
  EXPECT_LE(reads, 4);
  EXPECT_TRUE(pc::BlasterSpeakerOn());
  // 40h takes the next byte as the time constant, so CEh is stored and not run as a command.
  pc::Out(0x22C, 0x40);
  pc::Out(0x22C, 0xCE);
  EXPECT_EQ(pc::BlasterTimeConstant(), 0xCE);
  pc::Out(0x22C, 0x10);
  pc::Out(0x22C, 0x90);
  pc::Out(0x22C, 0x10);
  pc::Out(0x22C, 0x10);  // a sample byte of 10h is data, not a command
  ASSERT_EQ(host.samples.size(), 2u);
  EXPECT_EQ(host.samples[0].first, 0x90);
  EXPECT_EQ(host.samples[1].first, 0x10);
  // The two outputs need distinct, rising times, since the host places samples by their
  // timestamps.
  EXPECT_LT(host.samples[0].second, host.samples[1].second);
}

TEST_F(Devices, UnknownPortsReadFF) {
  EXPECT_EQ(pc::In(0x378), 0xFF);
  EXPECT_EQ(pc::In(0x2FF), 0xFF);
}

TEST_F(Devices, ExtendedKeysComeAsZeroThenScanCode) {
  EXPECT_FALSE(pc::KeyPressed());
  pc::PushKey('a', 0x1E);
  // One push with character 0 yields two reads, and KeyPressed stays true between them so that a
  // program knows to fetch the scan code.
  pc::PushKey(0, 0x48);
  EXPECT_TRUE(pc::KeyPressed());
  EXPECT_EQ(pc::ReadKey(), 'a');
  EXPECT_EQ(pc::ReadKey(), 0);
  EXPECT_TRUE(pc::KeyPressed());
  EXPECT_EQ(pc::ReadKey(), 0x48);
  EXPECT_FALSE(pc::KeyPressed());
}

TEST_F(Devices, FullKeyboardBufferDropsTheSixteenthKey) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::PushKey(uint8_t('a' + i), 0));
  // The key that does not fit is refused with false, and the fifteen already waiting keep their
  // order.
  EXPECT_FALSE(pc::PushKey('z', 0));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(pc::ReadKey(), 'a' + i);
  EXPECT_FALSE(pc::KeyPressed());
}

TEST(Mouse, PresenceIsSeenThroughVector33h) {
  for (bool installed : {true, false}) {
    pc::MachineConfig config;
    config.mouse_driver = installed;
    pc::PowerOn(config, nullptr);
    const pc::FarPtr v = pc::GetIntVec(0x33);
    // A null vector is how a program learns that no driver is loaded. With a driver, the first
    // byte at the vector must also differ from CFh, the IRET opcode, because programs take a bare
    // IRET for an absent driver.
    EXPECT_EQ(v == pc::FarPtr{}, !installed);
    if (installed) {
      EXPECT_NE(pc::Mem(v.seg, v.ofs), 0xCF);
    }
  }
}

TEST(Mouse, RangesClampThePositionAndMappingPlacesTheHotSpot) {
  pc::PowerOn(pc::MachineConfig{}, nullptr);
  pc::Regs r;
  r.ax = 7, r.cx = 0, r.dx = 1550;
  pc::MouseInt(r);
  r.ax = 8, r.cx = 10, r.dx = 189;
  pc::MouseInt(r);
  // The expected values follow x = (px - 5) * 5 and y = py - 5, clamped to 0..1550 and 10..189.
  // Pixel (165, 105) gives (800, 100), while (319, 199) gives (1570, 194) and is cut to (1550,
  // 189).
  pc::SetPointerMapping({5, 5, 1, 5});
  struct Case {
    int px, py, x, y;
  } cases[] = {{165, 105, 800, 100}, {0, 0, 0, 10}, {400, 300, 1550, 189}, {319, 199, 1550, 189}};
  for (const Case& c : cases) {
    pc::MoveMouseToPixel(c.px, c.py);
    r.ax = 3;
    pc::MouseInt(r);
    EXPECT_EQ(r.cx, c.x) << c.px;
    EXPECT_EQ(r.dx, c.y) << c.py;
  }
  pc::ClickMouse(1);
  r.ax = 3;
  pc::MouseInt(r);
  EXPECT_EQ(r.bx, 1);
  pc::MouseInt(r);
  EXPECT_EQ(r.bx, 0);  // released after the poll that saw it
}

TEST(Video, ModeSetsLoadTheirDefaultPalettes) {
  pc::PowerOn(pc::MachineConfig{}, nullptr);
  pc::SetMode(0x13);
  const auto& dac = pc::Dac();
  EXPECT_EQ(dac[15 * 3], 63);
  EXPECT_EQ(dac[31 * 3], 63);      // end of the grey ramp
  EXPECT_EQ(dac[32 * 3 + 2], 63);  // first hue: blue
  EXPECT_EQ(dac[40 * 3], 63);      // red
  EXPECT_EQ(dac[248 * 3], 0);
  pc::SetMode(0x03);
  pc::Regs r;
  // Function 1007h reads a palette register: text colour 6 goes to DAC entry 14h, not 6. That is
  // why the next call asks for 14h to find brown.
  r.ax = 0x1007, r.bx = 6;
  pc::VideoInt(r);
  EXPECT_EQ(r.bh(), 0x14);
  r.ax = 0x1015, r.bx = 0x14;
  pc::VideoInt(r);
  EXPECT_EQ(r.dh(), 42);  // brown: red 42, green 21, blue 0
  EXPECT_EQ(r.ch(), 21);
  EXPECT_EQ(r.cl(), 0);
  // Red travels in DH, green in CH and blue in CL, so this sets 10, 20, 30, and blue is the third
  // byte of the entry.
  r.ax = 0x1010, r.bx = 0x14, r.dx = 10 << 8, r.cx = (20 << 8) | 30;
  pc::VideoInt(r);
  EXPECT_EQ(pc::Dac()[0x14 * 3 + 2], 30);
}

}  // namespace
