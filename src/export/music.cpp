/*
 * Renders the song to a WAV as it sounds through the card's output stage. RenderHeard stores the
 * module on disk, lets the player turn it into card bytes, feeds these to the stage at their own
 * times while pulling samples at the heard rate, then fades the end and fills music. On failure it
 * returns false with error set and leaves music as it was. MusicTags builds tags in the form
 * RenderHeard takes.
 */
#include "export/music.h"

#include <algorithm>
#include <fstream>

#include "embedded/files.h"
#include "export/html.h"
#include "export/store.h"
#include "export/words.h"
#include "host/headless.h"
#include "music/player.h"
#include "music/render.h"
#include "pc/interrupts.h"

namespace archive {

bool RenderHeard(const std::string& module, const pc::MachineConfig& machine,
                 host::SoundFilter filter, const std::vector<host::WavTag>& tags, Music& music,
                 std::string& error) {
  const std::filesystem::path module_path = machine.directory / std::string(kModuleName);
  std::ofstream out(module_path, std::ios::binary);
  out << module;
  // Closing flushes the buffer, so the test below also catches a write that fails only then, as on
  // a full disk.
  out.close();
  if (!out) {
    error = "cannot write " + Shown(module_path);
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
  // The bytes at the rate the timer really runs at with the player's divisor.
  const double card_rate_hz = double(pc::kPitHz) / TimerDivisorFor(kMusicRateHz);
  host::OutputStage stage;
  host::ResetOutputStage(stage, filter, host::kHeardRateHz, card_rate_hz);
  std::vector<int16_t> heard;
  // Extends heard to the number of samples due at ns and does nothing when no new one is due, so
  // it can be called for each card byte although the two rates differ.
  const auto pull_until = [&](double ns) {
    const int64_t due = host::SampleAt(stage, ns);
    if (due <= int64_t(heard.size())) return;
    const size_t have = heard.size();
    heard.resize(size_t(due));
    host::PullSamples(stage, heard.data() + have, int(due - int64_t(have)));
  };
  for (size_t n = 0; n < samples.size(); ++n) {
    const double ns = double(n) * 1e9 / card_rate_hz;
    // Samples due before this byte are pulled first, while the stage still holds the earlier
    // bytes; feeding first would let the byte sound too early.
    pull_until(ns);
    host::FeedCardByte(stage, samples[n], ns);
  }
  // One period past the start of the last byte, so that it sounds for its full length.
  pull_until(double(samples.size()) * 1e9 / card_rate_hz);
  // The fade: linear to silence at the last sample.
  const size_t fade = std::min(
      heard.size(), size_t(host::kHeardRateHz) * (result.looped ? kLoopFadeMs : kEndFadeMs) / 1000);
  // At 48000 Hz a looped song fades over 96000 samples and one that ends over 960, where the
  // factor falls from 959/960 to 0. A song shorter than the fade is faded whole, which keeps the
  // index inside heard.
  for (size_t i = 0; i < fade; ++i) {
    int16_t& sample = heard[heard.size() - fade + i];
    sample = int16_t(double(sample) * double(fade - 1 - i) / double(fade));
  }
  music.wav = host::Wav16Bytes(host::kHeardRateHz, heard, tags);
  music.rate_hz = host::kHeardRateHz;
  music.seconds = double(heard.size()) / host::kHeardRateHz;
  music.looped = result.looped;
  music.filter = filter;
  music.description = "16-bit mono at " + std::to_string(host::kHeardRateHz) +
                      " samples a second, through the card's output stage with its \"" +
                      host::ModelOf(filter).name + "\" filter (" +
                      std::to_string(music.wav.size()) + " bytes)";
  return true;
}

std::vector<host::WavTag> MusicTags() {
  std::vector<host::WavTag> tags = {{"INAM", std::string(kSongTitle)},
                                    {"IART", std::string(kSongAuthor)}};
  if (!kSongLicence.empty()) tags.push_back({"ICOP", std::string(kSongLicence)});
  tags.insert(tags.end(),
              {{"IPRD", IssueName()}, {"ICRD", std::string(kMonthIso)}, {"ISFT", Generator()}});
  return tags;
}

}  // namespace archive
