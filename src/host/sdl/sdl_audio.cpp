// The desktop host's sound: the audio device as the sound card's clock.
#include <SDL.h>

#include <algorithm>

#include "host/sdl/sdl_host.h"
#include "pc/interrupts.h"
#include "pc/machine.h"

namespace host {

int IrqPacer::Step(uint32_t divisor) {
  remainder += pc::kPitHz;
  const uint64_t per_irq = uint64_t(divisor) * device_rate_hz;
  int n = 0;
  while (remainder >= per_irq) {
    remainder -= per_irq;
    ++n;
  }
  return n;
}

int IrqPacer::Skip(uint32_t divisor, int most) {
  const uint64_t per_irq = uint64_t(divisor) * device_rate_hz;
  if (most <= 0 || remainder + pc::kPitHz >= per_irq) return 0;
  const int quiet = int(std::min<uint64_t>(uint64_t(most), (per_irq - 1 - remainder) / pc::kPitHz));
  remainder += uint64_t(quiet) * pc::kPitHz;
  return quiet;
}

void SdlHost::AudioCallback(void* self, uint8_t* stream, int len) {
  static_cast<SdlHost*>(self)->FillAudio(reinterpret_cast<int16_t*>(stream), len / 2);
}

void SdlHost::FillAudio(int16_t* out, int count) {
  DeviceCallback(gaps_, WallNs(), count);

  // The speaker's changes keep their spacing in machine time; the first of
  // a run of them plays at the start of this buffer.
  if (!tones_.empty() && !tones_mapped_) {
    tones_offset_ns_ = SampleNs(stage_, stage_.next) - double(tones_.front().first);
    tones_mapped_ = true;
  }
  size_t tone = 0;
  const double per_clock_ns = 1e9 / (double(pc::kPitHz) * pacer_.device_rate_hz);
  // Samples are pulled in runs, up to the next one that a tone or an
  // interrupt comes before.
  int pulled = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t divisor = pc::TimerDivisor();
    if (tone == tones_.size()) {
      // Only interrupts to wait for: straight to the sample the next falls before.
      i += pacer_.Skip(divisor, count - i);
      if (i == count) break;
    }
    const int n = pacer_.Step(divisor);
    if (n == 0 && tone == tones_.size()) continue;
    PullSamples(stage_, out + pulled, i - pulled);
    pulled = i;
    const double sample_ns = SampleNs(stage_, stage_.next);
    for (; tone < tones_.size() && double(tones_[tone].first) + tones_offset_ns_ <= sample_ns;
         ++tone) {
      FeedSpeakerTone(stage_, tones_[tone].second, double(tones_[tone].first) + tones_offset_ns_);
    }
    // The interrupts fell due before this sample by what the pacer has left
    // over, a divisor apart.
    const uint64_t per_irq = uint64_t(divisor) * pacer_.device_rate_hz;
    for (int k = n - 1; k >= 0; --k) {
      interrupt_ns_ = sample_ns - double(pacer_.remainder + uint64_t(k) * per_irq) * per_clock_ns;
      pc::RaiseTimerInterrupt();
    }
  }
  PullSamples(stage_, out + pulled, count - pulled);
  tones_.erase(tones_.begin(), tones_.begin() + std::ptrdiff_t(tone));
  tones_mapped_ = !tones_.empty();
  if (recording_) recorded_.insert(recorded_.end(), out, out + count);
}

void SdlHost::DirectOutput(uint8_t sample, int64_t) {
  // Only from the timer interrupts the callback raises.
  if (!audio_device_) return;
  SetCardRate(stage_, double(pc::kPitHz) / pc::TimerDivisor());
  FeedCardByte(stage_, sample, interrupt_ns_);
}

void SdlHost::SpeakerChanged(uint16_t hz, int64_t ns) {
  if (!audio_device_) return;
  SDL_LockAudioDevice(audio_device_);
  tones_.emplace_back(ns, hz);
  SDL_UnlockAudioDevice(audio_device_);
}

void SdlHost::ToggleRecording() {
  if (!audio_device_) {
    Notice("no sound device to record from");
    return;
  }
  std::vector<int16_t> samples;
  SDL_LockAudioDevice(audio_device_);
  const bool was = recording_;
  recording_ = !recording_;
  samples.swap(recorded_);
  SDL_UnlockAudioDevice(audio_device_);
  if (was) WriteRecording(std::move(samples));
}
}  // namespace host
