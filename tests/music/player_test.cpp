/*
 * Runs the player on the simulated PC and checks what it does to the hardware and what the sound
 * card receives. A test powers on, calls InitPlayer and then LoadAndPlay, after which timer
 * interrupts mix and send the samples while simulated time passes in Delay or WaitFor. Tests that
 * look at the output pass a capturing host to PowerOnIn and compare its bytes. The timer divisor,
 * interrupt mask, vector 8 and free heap are compared before and after, since the player must hand
 * them all back.
 */
#include "music/player.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "music/module.h"
#include "music/render.h"
#include "music/sequencer.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/interrupts.h"
#include "pc/ports.h"
#include "pc/sound_blaster.h"
#include "pc/timing.h"

namespace {

constexpr int64_t kSecondNs = 1'000'000'000;

// Two channels of looping samples, so that the mix changes all the time.
FixtureModule PlayingModule() {
  FixtureModule module;
  // Sample 1 loops over bytes 20 to 220 and sample 2 over bytes 1 to 400, so neither runs out
  // while a test is listening.
  module.samples[1] = FixtureSample{300, 64, 10, 100};
  module.samples[2] = FixtureSample{200, 50, 0, 200};
  module.SetNote(0, 0, 1, FixtureNote{428, 1, 0, 0});
  module.SetNote(0, 0, 2, FixtureNote{214, 2, 0, 0});
  module.SetNote(0, 8, 3, FixtureNote{320, 1, 0x0A, 0x01});
  return module;
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFixture("song.mod", PlayingModule().Bytes()); }
  // The music stops first, because the timer handler reads the module's buffers until it is
  // unhooked.
  void TearDown() override {
    StopMusic();
    ReleaseModule();
  }
  CaptureHost host_;  // outlives everything the machine does in a test
};

struct DetectCase {
  uint16_t base, port;
};

class Detect : public PlayerTest, public ::testing::WithParamInterface<DetectCase> {};

// The write port is the base plus 0Ch, so 220h gives 22Ch. Base 0 stands for a machine without a
// card, where the result is 0 and the speaker stays off.
TEST_P(Detect, FindsTheCardsWritePort) {
  PowerOnIn(560u * 1024u, GetParam().base);
  EXPECT_EQ(DetectBlaster(), GetParam().port);
  EXPECT_EQ(pc::BlasterSpeakerOn(), GetParam().port != 0);
}

INSTANTIATE_TEST_SUITE_P(Player, Detect,
                         ::testing::Values(DetectCase{0x220, 0x22C}, DetectCase{0x210, 0x21C},
                                           DetectCase{0x260, 0x26C}, DetectCase{0, 0}));

struct RefusalCase {
  const char* name;
  const char* file;
  uint16_t port;
  uint32_t heap_bytes;
  uint8_t result;
};

class Refusals : public PlayerTest, public ::testing::WithParamInterface<RefusalCase> {};

// The state is read after InitPlayer, so any difference comes from LoadAndPlay. A refused start
// must also make the later StopMusic harmless: it may not restore a vector or divisor that was
// never taken.
TEST_P(Refusals, LeaveTimerMaskAndVectorAlone) {
  const RefusalCase& c = GetParam();
  PowerOnIn(c.heap_bytes);
  InitPlayer();
  const pc::FarPtr vector = pc::GetIntVec(8);
  const uint8_t mask = pc::In(0x21);
  const uint32_t heap = pc::MaxAvail();
  EXPECT_EQ(LoadAndPlay(c.file, c.port, 4700), c.result);
  EXPECT_FALSE(MusicPlaying);
  EXPECT_EQ(pc::GetIntVec(8), vector);
  EXPECT_EQ(pc::In(0x21), mask);
  EXPECT_EQ(pc::TimerDivisor(), 65536u);
  EXPECT_EQ(pc::MaxAvail(), heap);
  StopMusic();  // nothing to stop
  EXPECT_EQ(pc::GetIntVec(8), vector);
  EXPECT_EQ(pc::TimerDivisor(), 65536u);
}

INSTANTIATE_TEST_SUITE_P(Player, Refusals,
                         ::testing::Values(RefusalCase{"PortZero", "song.mod", 0, 560u << 10, 3},
                                           RefusalCase{"NoFile", "none.mod", 0x22C, 560u << 10, 1},
                                           RefusalCase{"NoMemory", "song.mod", 0x22C, 8000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Port 0 refuses to play, yet the rate has been worked out by then. The divisor is the timer's
// 1193182 Hz over the rate, rounded down and kept within 1 to 255: 4700 gives 253, 1000 would give
// 1193 and becomes 255, and 2000000 would give 0 and becomes 1.
TEST_F(PlayerTest, RateGivesDivisorAndTiming) {
  PowerOnIn();
  InitPlayer();
  EXPECT_EQ(LoadAndPlay("song.mod", 0, 4700), 3);
  EXPECT_EQ(PlayerDivisor, 253);
  EXPECT_EQ(SamplesPerTick, 94);
  EXPECT_EQ(StepNumerator, 194304u);
  EXPECT_EQ(TimerDivisorFor(0), 255);
  EXPECT_EQ(TimerDivisorFor(4661), 255);
  EXPECT_EQ(TimerDivisorFor(1000), 255);
  EXPECT_EQ(TimerDivisorFor(22050), 54);
  EXPECT_EQ(TimerDivisorFor(2000000), 1);
}

TEST_F(PlayerTest, PlayingTakesTheTimerAndStoppingGivesItBack) {
  PowerOnIn();
  pc::Out(0x21, 0xBB);  // IRQ 0 and 1 masked among others
  InitPlayer();
  const pc::FarPtr bios = pc::GetIntVec(8);
  const uint32_t heap = pc::MaxAvail();
  ASSERT_EQ(LoadAndPlay("song.mod", DetectBlaster(), 4700), 0);
  EXPECT_TRUE(MusicPlaying);
  // While playing, only IRQ 0 and 1 are enabled, whatever the mask was before. Stopping returns
  // BBh with those two bits cleared, which is B8h.
  EXPECT_EQ(pc::In(0x21), 0xFC);
  EXPECT_EQ(pc::TimerDivisor(), 253u);
  EXPECT_NE(pc::GetIntVec(8), bios);
  EXPECT_EQ(pc::BlasterTimeConstant(), 0xCE);
  pc::Delay(100);
  // 1193182 / 253 is about 4716 interrupts a second, so 100 ms should bring about 471.
  EXPECT_GT(pc::TimerInterruptCount(), 400u);

  StopMusic();
  EXPECT_FALSE(MusicPlaying);
  EXPECT_EQ(pc::In(0x21), 0xB8);  // as found, with IRQ 0 and 1 enabled
  EXPECT_EQ(pc::TimerDivisor(), 65536u);
  EXPECT_EQ(pc::GetIntVec(8), bios);
  EXPECT_EQ(pc::MaxAvail(), heap);

  // A mask the player never used, so that a second restore would be noticed.
  pc::Out(0x21, 0x12);
  StopMusic();  // a second stop does nothing
  EXPECT_EQ(pc::In(0x21), 0x12);
  EXPECT_EQ(pc::MaxAvail(), heap);
}

// One byte goes out per interrupt, and 10 * 1193182 / 253 is about 47161. The small tolerance
// covers where the interval falls between two interrupts.
TEST_F(PlayerTest, TenSecondsGiveAbout47161Bytes) {
  PowerOnIn(560u * 1024u, 0x220, &host_);
  InitPlayer();
  ASSERT_EQ(LoadAndPlay("song.mod", DetectBlaster(), 4700), 0);
  const size_t before = host_.bytes.size();
  pc::WaitFor(10 * kSecondNs);
  EXPECT_NEAR(double(host_.bytes.size() - before), 47161.0, 2.0);
}

// A card still busy when the handler gives up waiting to send 10h gets
// neither byte: the sample alone would be taken as a command. With the
// channels silent and half volume it is 40h, which would swallow the next
// 10h as a time constant.
TEST_F(PlayerTest, BusyCardGetsNeitherByteOfThePair) {
  PowerOnIn(560u * 1024u, 0x220, &host_);
  InitPlayer();
  ASSERT_EQ(LoadAndPlay("song.mod", DetectBlaster(), 4700), 0);
  MusicVolume = 128;
  // With interrupts off, only the two direct calls of PlayerInterrupt can send anything, which
  // makes the byte count exact.
  pc::DisableInterrupts();
  const size_t before = host_.bytes.size();
  // Busy through the first wait (64 reads), free again for the second.
  pc::HoldBlasterBusy(pc::Now() + 100 * pc::Costs::kPortAccess);
  PlayerInterrupt();
  EXPECT_EQ(host_.bytes.size(), before);
  pc::HoldBlasterBusy(0);
  PlayerInterrupt();
  pc::EnableInterrupts();
  // An unchanged time constant shows that no sample byte was taken as a command with the following
  // 10h as its value.
  EXPECT_EQ(pc::BlasterTimeConstant(), 0xCE);
  ASSERT_EQ(host_.bytes.size(), before + 1);
  EXPECT_EQ(host_.bytes.back(), 0x40);
}

struct VolumeCase {
  uint16_t volume;
};

class Volumes : public PlayerTest, public ::testing::WithParamInterface<VolumeCase> {};

// The expected bytes come from rendering the same file offline on a first machine. The second
// power-on starts afresh with the capturing host, and both streams must agree from their first
// byte, so the volume is set before playback begins.
TEST_P(Volumes, CardReceivesTheScaledMix) {
  PowerOnIn();
  std::vector<uint8_t> mix;
  RenderOptions options;
  options.limit_s = 1.0;
  ASSERT_EQ(RenderModule("song.mod", options, mix).load_result, 0);

  PowerOnIn(560u * 1024u, 0x220, &host_);
  InitPlayer();
  MusicVolume = GetParam().volume;
  ASSERT_EQ(LoadAndPlay("song.mod", DetectBlaster(), 4700), 0);
  pc::WaitFor(kSecondNs / 2);
  StopMusic();
  ASSERT_GT(host_.bytes.size(), 2000u);
  // The render covers one second and playback half of one, about 4716 bytes against 2358, so the
  // comparison below stays inside mix.
  ASSERT_LT(host_.bytes.size(), mix.size());
  int differences = 0;
  for (size_t i = 0; i < host_.bytes.size(); ++i) {
    differences += host_.bytes[i] != (mix[i] * GetParam().volume) >> 8;
  }
  EXPECT_EQ(differences, 0);
}

// Volume 256 passes the mix unchanged, 128 turns a silent 128 into 64, and 0 sends zeros, not the
// silent level.
INSTANTIATE_TEST_SUITE_P(Player, Volumes,
                         ::testing::Values(VolumeCase{256}, VolumeCase{128}, VolumeCase{0}));

}  // namespace
