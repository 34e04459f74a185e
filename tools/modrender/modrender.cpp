// modrender: plays a module file as the magazine's player does, offline,
// and writes what the Sound Blaster would receive as an 8-bit mono WAV.
//
//   modrender MODULE -o OUT.wav [--rate HZ] [--seconds S] [--loop]
//
// --rate is the rate given to the player (default 4700: divisor 253, output
// 4716 Hz); --seconds limits the length (default 600); --loop stops where
// the song starts to repeat. Prints the rows and ticks played.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/parse_number.h"
#include "host/wav.h"
#include "music/render.h"
#include "pc/machine.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: modrender MODULE -o OUT.wav [--rate HZ] [--seconds S] [--loop]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string module_path;
  std::string wav_path;
  RenderOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-o" && has_value) {
      wav_path = argv[++i];
    } else if (arg == "--rate" && has_value) {
      int64_t rate_hz = 0;
      if (!host::ParseNumber(argv[++i], 1, 1193180, rate_hz)) {
        std::fprintf(stderr, "modrender: --rate takes a rate in Hz\n");
        return 2;
      }
      options.rate_hz = uint32_t(rate_hz);
    } else if (arg == "--seconds" && has_value) {
      if (!host::ParseSeconds(argv[++i], 0, 1e6, options.limit_s)) {
        std::fprintf(stderr, "modrender: --seconds takes a number of seconds\n");
        return 2;
      }
    } else if (arg == "--loop") {
      options.stop_at_loop = true;
    } else if (module_path.empty() && arg[0] != '-') {
      module_path = arg;
    } else {
      return Usage();
    }
  }
  if (module_path.empty() || wav_path.empty()) return Usage();

  const std::filesystem::path path = std::filesystem::absolute(module_path);
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    std::fprintf(stderr, "modrender: cannot read %s\n", module_path.c_str());
    return 1;
  }
  // A PC without a card whose heap holds the whole module, started in the
  // module's directory.
  pc::MachineConfig config;
  config.blaster_base = 0;
  config.heap_bytes = uint32_t(std::min<uintmax_t>(2 * size + (1u << 20), 1u << 30));
  config.directory = path.parent_path();
  pc::PowerOn(config, nullptr);

  std::vector<uint8_t> samples;
  const RenderResult result = RenderModule(path.filename().string(), options, samples);
  if (result.load_result != 0) {
    std::fprintf(stderr, "modrender: %s: %s\n", module_path.c_str(),
                 result.load_result == 1 ? "cannot be opened" : "not enough memory");
    return 1;
  }
  std::string reason;
  if (!host::WriteWav8(wav_path, result.output_rate_hz, samples, reason)) {
    std::fprintf(stderr, "modrender: cannot write %s: %s\n", wav_path.c_str(), reason.c_str());
    return 1;
  }
  std::printf("rows %u ticks %llu samples %zu rate %u Hz%s\n", result.rows,
              static_cast<unsigned long long>(result.ticks), samples.size(), result.output_rate_hz,
              result.looped ? " looped" : "");
  return 0;
}
