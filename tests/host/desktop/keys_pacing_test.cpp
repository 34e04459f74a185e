// The desktop host's key mapping and its interrupt pacing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "host/cp437.h"
#include "host/sdl/sdl_host.h"

namespace {

TEST(DesktopKeys, KeysThatTypeNoTextArriveAsTheBiosDeliversThem) {
  struct Case {
    int32_t sdl;
    uint16_t mod;
    uint8_t ascii, scan;
  } cases[] = {
      {SDLK_ESCAPE, 0, 27, 0x01},   {SDLK_RETURN, 0, 13, 0x1C},   {SDLK_KP_ENTER, 0, 13, 0x1C},
      {SDLK_BACKSPACE, 0, 8, 0x0E}, {SDLK_TAB, 0, 9, 0x0F},       {SDLK_UP, 0, 0, 0x48},
      {SDLK_DOWN, 0, 0, 0x50},      {SDLK_LEFT, 0, 0, 0x4B},      {SDLK_RIGHT, 0, 0, 0x4D},
      {SDLK_PAGEUP, 0, 0, 0x49},    {SDLK_PAGEDOWN, 0, 0, 0x51},  {SDLK_HOME, 0, 0, 0x47},
      {SDLK_END, 0, 0, 0x4F},       {SDLK_F1, 0, 0, 0x3B},        {SDLK_F10, 0, 0, 0x44},
      {SDLK_F9, 0, 0, 0x43},        {SDLK_q, KMOD_LALT, 0, 0x10}, {SDLK_e, KMOD_RALT, 0, 0x12},
      {SDLK_KP_8, 0, 0, 0x48},      {SDLK_KP_3, 0, 0, 0x51},      {SDLK_DELETE, 0, 0, 0x53},
  };
  for (const Case& c : cases) {
    host::BiosKey key;
    ASSERT_TRUE(host::BiosKeyForSdl(c.sdl, c.mod, key)) << c.sdl;
    EXPECT_EQ(key.ascii, c.ascii) << c.sdl;
    EXPECT_EQ(key.scan, c.scan) << c.sdl;
  }
  host::BiosKey key;
  EXPECT_FALSE(host::BiosKeyForSdl(SDLK_1, 0, key));            // arrives as text
  EXPECT_FALSE(host::BiosKeyForSdl(SDLK_KP_8, KMOD_NUM, key));  // a digit with Num Lock
  EXPECT_FALSE(host::BiosKeyForSdl(SDLK_F12, 0, key));          // the host's screenshot key
  EXPECT_FALSE(host::BiosKeyForSdl(SDLK_F11, 0, key));          // and its recording key
}

TEST(DesktopKeys, TypedCharactersBecomeCodePage437) {
  struct Case {
    char32_t c;
    uint8_t byte;
  } cases[] = {{U'1', '1'}, {U'M', 'M'}, {U'\u00E9', 0x82}, {U'\u00FC', 0x81}, {U'\u00A3', 0x9C}};
  for (const Case& c : cases) {
    uint8_t byte = 0;
    ASSERT_TRUE(host::Cp437ForUnicode(c.c, byte));
    EXPECT_EQ(byte, c.byte);
  }
  uint8_t byte = 0;
  EXPECT_FALSE(host::Cp437ForUnicode(U'\u20AC', byte));  // no euro sign in 1994
}

TEST(DesktopPacing, InterruptsPerSecondOfDeviceSamplesKeepTheRemainder) {
  struct Case {
    uint32_t rate_hz, divisor;
  } cases[] = {{44100, 253}, {48000, 253}, {44100, 65536}, {22050, 1}};
  for (const Case& c : cases) {
    host::IrqPacer pacer;
    pacer.device_rate_hz = c.rate_hz;
    uint64_t total = 0;
    const uint64_t seconds = 60;
    for (uint64_t i = 0; i < uint64_t(c.rate_hz) * seconds; ++i)
      total += uint64_t(pacer.Step(c.divisor));
    // Exactly 1193182 / D per second over a minute, no drift.
    EXPECT_EQ(total, 1193182ull * seconds / c.divisor) << c.rate_hz << " " << c.divisor;
  }
}

TEST(DesktopPacing, SkippingTheQuietSamplesFindsTheSameInterrupts) {
  // A program that reprograms the timer in its interrupt now and then, to
  // a shorter divisor among others: it changes only at an interrupt.
  const uint32_t divisors[] = {253, 65536, 1, 4000, 253, 2, 60000};
  const auto divisor_after = [&](int interrupts) {
    return divisors[size_t(interrupts / 300) % std::size(divisors)];
  };
  // At the timer's own rate, interrupts fall exactly on samples.
  for (const uint32_t rate_hz : {44100u, 48000u, 1193182u}) {
    host::IrqPacer stepped, skipped;
    stepped.device_rate_hz = skipped.device_rate_hz = rate_hz;
    constexpr int kPeriod = 1024, kSamples = 200 * kPeriod;
    std::vector<std::pair<int, int>> want, got;  // sample, interrupts before it
    int interrupts = 0;
    for (int i = 0; i < kSamples; ++i) {
      const int n = stepped.Step(divisor_after(interrupts));
      if (n == 0) continue;
      want.emplace_back(i, n);
      interrupts += n;
    }
    interrupts = 0;
    // Period by period, as the audio callback goes.
    for (int i = 0; i < kSamples; ++i) {
      const int period_end = (i / kPeriod + 1) * kPeriod;
      i += skipped.Skip(divisor_after(interrupts), period_end - i);
      if (i == period_end) {
        --i;
        continue;
      }
      const int n = skipped.Step(divisor_after(interrupts));
      if (n == 0) continue;
      got.emplace_back(i, n);
      interrupts += n;
    }
    EXPECT_EQ(got, want) << rate_hz;
    EXPECT_EQ(skipped.remainder, stepped.remainder) << rate_hz;
  }
}

}  // namespace
