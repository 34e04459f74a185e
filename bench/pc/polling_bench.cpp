// How much faster than real time the headless machine runs a program that
// polls, as the magazine's waiting loops do: the retrace, the keyboard and
// the mouse, with the timer interrupt at the music's rate.
#include <benchmark/benchmark.h>

#include <chrono>

#include "host/headless.h"
#include "pc/clock.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/ports.h"

namespace {

void BM_HeadlessPollingLoop(benchmark::State& state) {
  const int64_t machine_ns = 10'000'000'000;  // ten seconds
  double ratio = 0;
  for (auto _ : state) {
    host::ScriptStep far_away;
    far_away.at_ns = machine_ns * 2;
    host::HeadlessHost headless({far_away}, "/tmp", machine_ns * 2);
    pc::PowerOn(pc::MachineConfig{}, &headless);
    pc::SetIntVec(
        8, +[] { pc::Out(0x20, 0x20); });
    pc::Out(0x43, 0x36);
    pc::Out(0x40, 253);
    pc::Out(0x40, 0);
    const auto start = std::chrono::steady_clock::now();
    while (pc::Now() < machine_ns) {
      while (!(pc::In(0x3DA) & 8)) {
      }
      pc::Regs r;
      r.ax = 3;
      pc::MouseInt(r);
      benchmark::DoNotOptimize(pc::KeyPressed());
      while (pc::In(0x3DA) & 8) {
      }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ratio = (machine_ns / 1e9) / wall;
  }
  state.counters["times_real_time"] = ratio;
}
BENCHMARK(BM_HeadlessPollingLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
