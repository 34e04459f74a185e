/*
 * Plays the module on the emulated machine and turns the bytes meant for the sound card into the
 * WAV a listener would hear. RenderModule gives the card bytes, the output stage filters and
 * resamples them, and the result is written to a file and read back into music.
 */
#include "export/music.h"

#include <fstream>
#include <vector>

#include "embedded/files.h"
#include "host/headless.h"
#include "host/output_stage.h"
#include "host/read_file.h"
#include "host/wav.h"
#include "music/player.h"
#include "music/render.h"
#include "pc/interrupts.h"

namespace archive {

bool RenderHeard(const std::string& module, const pc::MachineConfig& machine, Music& music,
                 std::string& error) {
  const std::filesystem::path module_path = machine.directory / std::string(kModuleName);
  std::ofstream out(module_path, std::ios::binary);
  out << module;
  // Closed before the test, because buffered bytes may reach the disk, and fail to, only here.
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
  // A load result of 0 in this message means the module loaded but gave no samples.
  if (result.load_result != 0 || samples.empty()) {
    error = "the module did not play (load result " + std::to_string(result.load_result) + ")";
    return false;
  }
  // The bytes at the rate the timer really runs at with the player's divisor.
  const double card_rate_hz = double(pc::kPitHz) / TimerDivisorFor(kMusicRateHz);
  host::OutputStage stage;
  host::ResetOutputStage(stage, host::kDefaultSoundFilter, host::kHeardRateHz, card_rate_hz);
  std::vector<int16_t> heard;
  // Brings heard up to the number of output samples due at ns. Its size is the count already
  // pulled, so a call with nothing new due does nothing.
  const auto pull_until = [&](double ns) {
    const int64_t due = host::SampleAt(stage, ns);
    if (due <= int64_t(heard.size())) return;
    const size_t have = heard.size();
    heard.resize(size_t(due));
    host::PullSamples(stage, heard.data() + have, int(due - int64_t(have)));
  };
  for (size_t n = 0; n < samples.size(); ++n) {
    const double ns = double(n) * 1e9 / card_rate_hz;
    // Pulled before the new byte is fed, so the output up to this moment comes from the bytes
    // before it. The time is worked out from n afresh, which keeps rounding errors from adding up.
    pull_until(ns);
    host::FeedCardByte(stage, samples[n], ns);
  }
  // Gives the last byte its full period too; the loop stops pulling at the moment that byte
  // starts.
  pull_until(double(samples.size()) * 1e9 / card_rate_hz);
  const std::filesystem::path wav_path = machine.directory / "heard.wav";
  std::string reason;
  if (!host::WriteWav16(wav_path.string(), host::kHeardRateHz, heard, reason)) {
    error = "cannot write " + wav_path.string() + ": " + reason;
    return false;
  }
  if (!host::ReadFile(wav_path, music.wav)) {
    error = "cannot read back " + wav_path.string();
    return false;
  }
  music.rate_hz = host::kHeardRateHz;
  music.seconds = double(heard.size()) / host::kHeardRateHz;
  music.description = "16-bit mono at " + std::to_string(host::kHeardRateHz) +
                      " samples a second, through the card's output stage with its \"" +
                      host::ModelOf(host::kDefaultSoundFilter).name + "\" filter (" +
                      std::to_string(music.wav.size()) + " bytes)";
  return true;
}

}  // namespace archive
