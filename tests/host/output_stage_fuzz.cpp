// The output stage under any card bytes and speaker tones at any times, at
// any device and card rate, with every filter: its levels stay finite and
// within what the card and the speaker can make, whatever is pulled when.
//
// Input: three bytes (filter, device rate, card rate), then events of 6 bytes:
// a kind (what, and whether late), a time step (ns, 16 bits, scaled by the
// kind's top bits), a value (a byte for the card, a frequency for the
// speaker, a card rate), and a byte unused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "host/output_stage.h"

namespace {

constexpr uint32_t kDeviceRates[] = {8000, 11025, 22050, 44100, 48000, 96000, 192000};
constexpr double kCardRates[] = {0, 4716.2, 4000, 11025};

// Far above any real output (the card's 25600 and the speaker's 6000 with the
// filters' overshoot and the capacitor's charge), far below a broken sum.
constexpr double kBound = 200'000;

bool Sane(double v) {
  return std::isfinite(v) && std::fabs(v) < kBound;
}

// The levels, after every event.
bool LevelsSane(const host::OutputStage& stage) {
  return Sane(stage.card.level) && Sane(stage.speaker.level) && Sane(stage.card_dc) &&
         std::isfinite(stage.speaker_phase);
}

// And everything the rings still hold, at the end.
bool StageSane(const host::OutputStage& stage) {
  if (!LevelsSane(stage)) return false;
  for (const double v : stage.card.ahead) {
    if (!Sane(v)) return false;
  }
  for (const double v : stage.speaker.ahead) {
    if (!Sane(v)) return false;
  }
  return true;
}

// A fresh stage, made once per filter and rates (making its tables is most
// of the work) and copied for each input.
const host::OutputStage& FreshStage(int filter, int device_rate, int card_rate) {
  static std::map<int, host::OutputStage> made;
  const int key = (filter * 8 + device_rate) * 8 + card_rate;
  auto [at, added] = made.try_emplace(key);
  if (added) {
    host::ResetOutputStage(at->second, host::kSoundFilterModels[filter].filter,
                           kDeviceRates[device_rate], kCardRates[card_rate]);
  }
  return at->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  host::OutputStage stage = FreshStage(data[0] % 5, data[1] % 7, data[2] % 4);
  std::vector<int16_t> samples;
  double ns = 0;
  int64_t pulled = 0;
  bool rate_changed = false;
  for (size_t i = 3; i + 6 <= size; i += 6) {
    const uint8_t kind = data[i];
    const double step = double(data[i + 1] | data[i + 2] << 8) * (1 << (kind >> 5));
    const uint16_t value = uint16_t(data[i + 3] | data[i + 4] << 8);
    // Mostly forward in time, as the hosts feed it; sometimes a little late.
    ns += (kind & 8) ? -step / 64 : step;
    if (ns < 0) ns = 0;
    const int64_t due = host::SampleAt(stage, ns);
    const int64_t count = std::min<int64_t>(due - stage.next, 1 << 10);
    if (count > 0 && (pulled += count) > (1 << 12)) break;  // a bound on the work of one input
    if (count > 0) {
      samples.resize(size_t(count));
      host::PullSamples(stage, samples.data(), int(count));
    }
    // A new card rate once at most (under `clean` it remakes its table,
    // slow work that would take most of the fuzzer's time).
    if ((kind & 0x3F) == 0x3F && !rate_changed) {
      rate_changed = true;
      host::SetCardRate(stage, kCardRates[1 + value % 3]);
    } else if (kind & 1) {
      host::FeedSpeakerTone(stage, uint16_t(value % 25000), ns);
    } else {
      host::FeedCardByte(stage, uint8_t(value), ns);
    }
    if (!LevelsSane(stage)) __builtin_trap();
  }
  samples.resize(1024);
  host::PullSamples(stage, samples.data(), int(samples.size()));
  if (!StageSane(stage)) __builtin_trap();
  return 0;
}
