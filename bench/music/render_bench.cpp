// The song rendered offline from start to loop point, by our
// player (into memory) and by openmpt123 (at the same rate, nearest-sample
// resampling, mono, to a WAV file, process start included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "music/render.h"
#include "pc/machine.h"

namespace {

const std::filesystem::path kSong = std::filesystem::path(VOK_SOURCE_DIR) / "assets/music/vok.mod";

// Both benchmarks render this copy under the name vok.snd. Overwriting is needed because the
// directory outlives a run, and copy_file fails on an existing target by default.
std::filesystem::path WorkDirectory() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / "vok_music_bench";
  std::filesystem::create_directories(directory);
  std::filesystem::copy_file(kSong, directory / "vok.snd",
                             std::filesystem::copy_options::overwrite_existing);
  return directory;
}

void BM_RenderSong(benchmark::State& state) {
  if (!std::filesystem::exists(kSong)) {
    state.SkipWithError("no assets/music/vok.mod");
    return;
  }
  pc::MachineConfig config;
  config.blaster_base = 0;
  config.directory = WorkDirectory();
  // The machine is set up once, outside the timed loop, with the work directory as its own, so the
  // song can be named without a path below.
  pc::PowerOn(config, nullptr);
  RenderOptions options;
  options.stop_at_loop = true;
  std::vector<uint8_t> samples;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later iterations need not grow it again, and the
    // size after the loop is that of one rendering.
    samples.clear();
    const RenderResult result = RenderModule("vok.snd", options, samples);
    benchmark::DoNotOptimize(result);
  }
  state.counters["samples"] = double(samples.size());
  state.SetItemsProcessed(int64_t(state.iterations() * samples.size()));
}
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond);

void BM_OpenMpt123RenderSong(benchmark::State& state) {
  if (!std::filesystem::exists(kSong) ||
      std::system("command -v openmpt123 >/dev/null 2>&1") != 0) {
    state.SkipWithError("no assets/music/vok.mod or no openmpt123");
    return;
  }
  // --force lets each iteration replace the WAV file of the one before.
  const std::string command =
      "openmpt123 --quiet --render --force --samplerate 4716 "
      "--channels 1 --filter 1 '" +
      (WorkDirectory() / "vok.snd").string() + "' >/dev/null 2>&1";
  // The rendering runs in a child process, so the wall time is the figure to compare.
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("openmpt123 failed");
      return;
    }
  }
}
BENCHMARK(BM_OpenMpt123RenderSong)->Unit(benchmark::kMillisecond);

}  // namespace
