/*
 * Turns each callback's time and sample count into a lateness, judged against the lowest carried
 * over in DeviceGaps.
 */
#include "host/sdl/device_gaps.h"

#include <algorithm>

namespace host {

namespace {
constexpr double kCreepPerNs = 1e-2;  // 10 ms a second
}

void DeviceCallback(DeviceGaps& gaps, int64_t now_ns, int count) {
  if (gaps.handed == 0) gaps.first_ns = gaps.last_ns = now_ns;
  // With 4800 samples handed at 48000 Hz, a callback 130 ms after the first is 30 ms late.
  const double lateness =
      double(now_ns - gaps.first_ns) - double(gaps.handed) * 1e9 / double(gaps.rate_hz);
  gaps.lowest_ns =
      gaps.handed == 0
          ? lateness
          : std::min(gaps.lowest_ns + double(now_ns - gaps.last_ns) * kCreepPerNs, lateness);
  if (lateness - gaps.lowest_ns > double(gaps.buffer_ns)) {
    ++gaps.gaps;
    // Otherwise the next callbacks, just as late, would count the same gap again.
    gaps.lowest_ns = lateness;  // the device plays on from here
  }
  gaps.handed += uint64_t(count);
  gaps.last_ns = now_ns;
}

}  // namespace host
