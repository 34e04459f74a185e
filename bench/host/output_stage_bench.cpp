// The card's output stage: the cost of one second of audio at 48 kHz, the
// card's bytes coming at the player's 4716 Hz and fed between the samples
// as the desktop host's callback does, a speaker tone beside them. The goal
// is at most 1 % of a core ("core_percent").
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "host/output_stage.h"
#include "pc/interrupts.h"

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kDivisor = 253;

void OneSecond(benchmark::State& state) {
  const auto filter = host::SoundFilter(state.range(0));
  host::OutputStage stage;
  host::ResetOutputStage(stage, filter, kRate, double(pc::kPitHz) / kDivisor);
  host::FeedSpeakerTone(stage, 440, 0);
  uint64_t clocks = 0;  // the timer's, since the first byte
  uint32_t noise = 1;
  int16_t out = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kRate; ++i) {
      const double now = host::SampleNs(stage, stage.next);
      while (double(clocks + kDivisor) * 1e9 / pc::kPitHz <= now) {
        clocks += kDivisor;
        noise = noise * 1664525 + 1013904223;
        host::FeedCardByte(stage, uint8_t(noise >> 24), double(clocks) * 1e9 / pc::kPitHz);
      }
      host::PullSamples(stage, &out, 1);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetLabel(host::ModelOf(filter).name);
  state.counters["core_percent"] = benchmark::Counter(
      0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(OneSecond)->DenseRange(0, int(host::SoundFilter::kOff))->Unit(benchmark::kMillisecond);

}  // namespace
