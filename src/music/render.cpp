/*
 * Plays a module into memory by alternating MixSample and ClockSample once for each output byte,
 * with a bitset of the rows already read to find the loop. It drives the sequencer's own globals,
 * so the player must not be using them meanwhile.
 */
#include "music/render.h"

#include <bitset>

#include "music/module.h"
#include "music/player.h"
#include "music/sequencer.h"

namespace {

constexpr int kRowsPerPattern = 64;

// The row ClockSample reads on this sample, or -1 when it reads none.
int RowDue() {
  // With both counters at 1 the next ClockSample reads a row. Cursor 17 at position 2 gives row 2
  // * 64 + 16 / 16 = 129.
  if (TickCountdown != 1 || TickCounter != 1) return -1;
  return SongPosition * kRowsPerPattern + (PatternCursor - 1) / 16;
}

}  // namespace

RenderResult RenderModule(std::string_view file_name, const RenderOptions& options,
                          std::vector<uint8_t>& samples) {
  RenderResult result;
  const uint16_t divisor = TimerDivisorFor(options.rate_hz);
  result.output_rate_hz = kTimerHz / divisor;
  result.load_result = LoadModule(file_name);
  if (result.load_result != 0) return result;
  SetTiming(divisor);
  ResetSpeed();
  ResetSequencer();

  std::bitset<(kSongPositions + 1) * kRowsPerPattern> played;
  const double limit = options.limit_s * kTimerHz / divisor;
  for (uint64_t n = 0; n < limit; ++n) {
    samples.push_back(MixSample());
    const bool tick = TickCountdown == 1;
    const int row = RowDue();
    if (row >= 0) {
      if (options.stop_at_loop && played[row]) {
        result.looped = true;
        break;
      }
      played[row] = true;
      ++result.rows;
    }
    if (tick && result.rows > 0) ++result.ticks;
    ClockSample();
  }
  ReleaseModule();
  return result;
}
