#pragma once
// Counts the gaps in what an audio device played, from the wall times of its
// callbacks. Each callback hands the device `count` samples, which it plays
// after those it still holds. A callback's lateness is its wall time less the
// play time of every sample handed before it: while the device never runs
// dry, the lateness only moves within what the device holds (its buffer),
// however unevenly the callbacks come; when it runs dry, it plays nothing for
// a while and every later callback is later by that gap. So a gap is counted
// when the lateness has risen above its lowest by more than the buffer: the
// device then certainly had nothing left to play. A gap shorter than that is
// not seen (the count is a floor, never a false alarm). The lowest creeps up
// by 10 ms a second (1 %), faster than any device's clock drifts from the
// wall clock, so that drift is never taken for a gap: a sound card's drifts
// by a few parts in a million, but a device paced by sleeps, as SDL's disk
// and dummy drivers are, runs slow by as much as 0.35 % under Wine.
#include <cstdint>

namespace host {

struct DeviceGaps {
  int64_t buffer_ns = 0;  // the most the device holds (set when it is opened)
  uint32_t rate_hz = 0;
  int gaps = 0;
  // The callbacks so far: how many samples they handed over, the wall time
  // of the first and of the last, and the lowest lateness (creeping).
  uint64_t handed = 0;
  int64_t first_ns = 0, last_ns = 0;
  double lowest_ns = 0;
};

// A callback at now_ns handing over count samples.
void DeviceCallback(DeviceGaps& gaps, int64_t now_ns, int count);

}  // namespace host
