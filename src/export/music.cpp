#include "export/music.h"

#include <fstream>
#include <vector>

#include "embedded/files.h"
#include "host/read_file.h"
#include "host/wav.h"
#include "music/player.h"
#include "music/render.h"

namespace archive {

bool RenderHeard(const std::string& module, const pc::MachineConfig& machine, Music& music,
                 std::string& error) {
  const std::filesystem::path module_path = machine.directory / std::string(kModuleName);
  std::ofstream out(module_path, std::ios::binary);
  out << module;
  out.close();
  if (!out) {
    error = "cannot write " + module_path.string();
    return false;
  }
  pc::PowerOn(machine, nullptr);
  RenderOptions options;
  options.rate_hz = kMusicRateHz;
  options.stop_at_loop = true;
  std::vector<uint8_t> samples;
  const RenderResult result = RenderModule(kModuleName, options, samples);
  if (result.load_result != 0 || samples.empty()) {
    error = "the module did not play (load result " + std::to_string(result.load_result) + ")";
    return false;
  }
  const std::filesystem::path wav_path = machine.directory / "heard.wav";
  if (!host::WriteWav8(wav_path.string(), result.output_rate_hz, samples)) {
    error = "cannot write " + wav_path.string();
    return false;
  }
  if (!host::ReadFile(wav_path, music.wav)) {
    error = "cannot read back " + wav_path.string();
    return false;
  }
  music.rate_hz = result.output_rate_hz;
  music.seconds = double(samples.size()) / result.output_rate_hz;
  music.description = "the card's 8-bit output at " + std::to_string(result.output_rate_hz) +
                      " samples a second, mono (" + std::to_string(music.wav.size()) + " bytes)";
  return true;
}

}  // namespace archive
