// The whole magazine on the headless host: machine time of a full tour
// against the wall time it takes (the goal is at least 50 times faster).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Start-up with the prompt, the intro, every kind of page, the advert, the
// board screen, the options, and the way out.
constexpr const char* kTour =
    "wait 500\nkey m\nwait 9000\n"
    "key 1\nwait 500\nkey 1\nwait 500\nkey 1\nwait 800\nkey pgdn\nwait 500\nkey e\nwait 1500\n"
    "key esc\nwait 300\nkey esc\nwait 300\nkey esc\nwait 300\n"
    "key 2\nwait 300\nkey 1\nwait 3000\nkey x\nwait 1500\nkey 2\nwait 3000\nkey x\nwait 2000\n"
    "key esc\nwait 300\nkey 3\nwait 300\nkey 4\nwait 800\nkey pgdn\nwait 800\nkey esc\nwait 300\n"
    "key esc\nwait 300\nkey 4\nwait 300\nkey 2\nwait 800\nkey esc\nwait 300\nkey esc\nwait 300\n"
    "key 5\nwait 300\nkey 4\nwait 1500\nkey 2\nwait 300\nkey 1\nwait 300\nkey esc\nwait 20000\n"
    "key esc\nwait 4000\n";

// The tour's length in machine time: the sum of its waits.
double TourSeconds() {
  double ms = 0;
  for (const char* p = kTour; (p = std::strstr(p, "wait ")); p += 5) ms += std::atof(p + 5);
  return ms / 1000;
}

void BM_FullTour(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("vok-tour-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "tour.script") << kTour;
  const std::string command = "cd '" + dir.string() + "' && '" + std::string(VOK_PROGRAM) +
                              "' --headless --script tour.script --out . >/dev/null";
  double wall_s = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the tour failed");
    wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["machine_s"] = TourSeconds();
  state.counters["times_real_time"] = TourSeconds() / wall_s;
  fs::remove_all(dir);
}
BENCHMARK(BM_FullTour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
