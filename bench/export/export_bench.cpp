// The whole issue written as an archive, in the process: the wall time of
// one export (the goal is at most 2 s) and the archive's size and file count,
// as a folder (argument 0) and as one ZIP file (argument 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "export/export.h"
#include "shell/vok.h"

namespace fs = std::filesystem;

namespace {

void BM_Export(benchmark::State& state) {
  const bool zip = state.range(0) == 1;
  const fs::path dir = fs::temp_directory_path() /
                       ("vok-export-bench-" + std::to_string(getpid()) + (zip ? ".zip" : ""));
  uintmax_t bytes = 0, files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    archive::ExportOptions options;
    options.dir = dir;
    options.program = &VokMain;
    std::string error;
    if (archive::RunExport(options, error) != archive::kExportWritten) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    bytes = files = 0;
    if (zip) {
      bytes = fs::file_size(dir);
      files = 1;
    } else {
      for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
          bytes += e.file_size();
          ++files;
        }
      }
    }
    state.ResumeTiming();
  }
  state.counters["archive_bytes"] = double(bytes);
  state.counters["files"] = double(files);
  fs::remove_all(dir);
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
