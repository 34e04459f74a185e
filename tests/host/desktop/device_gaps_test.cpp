// The gaps counted in what an audio device played, from its callbacks' times.
#include "host/sdl/device_gaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr uint32_t kRate = 48000;
constexpr int kPeriod = 1024;  // samples a callback
constexpr double kPeriodNs = kPeriod * 1e9 / kRate;
constexpr int kCallbacks = int(60e9 / kPeriodNs);  // a minute's

// A minute of callbacks, the k-th at when(k) ns.
int GapsOf(const std::function<double(int)>& when) {
  host::DeviceGaps gaps;
  gaps.rate_hz = kRate;
  gaps.buffer_ns = int64_t(2 * kPeriodNs);
  for (int k = 0; k < kCallbacks; ++k) host::DeviceCallback(gaps, int64_t(when(k)), kPeriod);
  return gaps.gaps;
}

TEST(DeviceGaps, OnlyADeviceThatRanDryCounts) {
  struct Case {
    std::string what;
    std::function<double(int)> when;
    int gaps;
  } cases[] = {
      {"on time", [](int k) { return 1e9 + k * kPeriodNs; }, 0},
      // A device that fills its buffer first: two callbacks at once.
      {"filled at the start", [](int k) { return (k < 2 ? 0 : k - 1) * kPeriodNs; }, 0},
      // Callbacks that come a period late now and then, and catch up.
      {"late and catching up", [](int k) { return (k + (k % 7 == 3 ? 1.0 : 0.0)) * kPeriodNs; }, 0},
      // Two at once every other time (a scheduler that wakes late, or a device
      // that asks in pairs).
      {"in pairs", [](int k) { return (k / 2 * 2) * kPeriodNs; }, 0},
      {"random jitter of a period",
       [](int k) { return (k + 0.9 * std::sin(k * 12.9898)) * kPeriodNs; }, 0},
      // Its clock 300 ppm slower or faster than the wall clock.
      {"slow clock", [](int k) { return k * kPeriodNs * 1.0003; }, 0},
      {"fast clock", [](int k) { return k * kPeriodNs * 0.9997; }, 0},
      // Paced by sleeps that overshoot (SDL's disk driver under Wine).
      {"sleeps that overshoot", [](int k) { return k * kPeriodNs * 1.005; }, 0},
      // The device stopped for 100 ms (three periods and more), then went on.
      {"one gap", [](int k) { return k * kPeriodNs + (k >= 500 ? 100e6 : 0); }, 1},
      {"two gaps",
       [](int k) { return k * kPeriodNs + (k >= 500 ? 100e6 : 0) + (k >= 2000 ? 60e6 : 0); }, 2},
      // Late by the whole buffer and more, every 10th callback, for good.
      {"falling behind", [](int k) { return k * kPeriodNs + (k / 10) * 3 * kPeriodNs; },
       (kCallbacks - 1) / 10},
  };
  for (const Case& c : cases) EXPECT_EQ(GapsOf(c.when), c.gaps) << c.what;
}

}  // namespace
