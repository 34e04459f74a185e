#pragma once
// The sound card's output stage, as every host plays it: the DSP's DAC holds
// each direct-output byte until the next, the card's analog output filter
// shapes the held level, a coupling capacitor removes its DC, and the PC
// speaker's square wave is mixed in; the result is sampled at the device's
// rate without aliasing.
//
// Contract: times are ns from the stage's sample 0; sample n stands for
// n * 1e9 / device rate. Feed each of the card's bytes and the speaker's
// tone changes with its time once the samples before that time are pulled
// (SampleAt(ns) of them) and before the next sample is; it takes effect from
// that sample on, the fraction of a sample included (an event fed later than
// that counts as one sample old, one fed earlier as at the next sample).
// Deterministic, no threads, no allocation after ResetOutputStage except
// when the card's rate changes under `clean`; hosts call it from one thread
// at a time.
//
// Each held step and each speaker edge adds the model's band-limited step
// response (a table made at reset) to the samples that follow it; `off` is
// the raw held level and a naive square wave, sample for sample what the
// desktop host played before it had this stage.
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

enum class SoundFilter : uint8_t { kSb1, kSb2, kSbPro, kClean, kOff };

struct SoundFilterModel {
  SoundFilter filter;
  const char* name;
  double cutoff_hz;  // the 2nd-order Butterworth low-pass; 0 for clean and off
};
inline constexpr SoundFilterModel kSoundFilterModels[] = {
    {SoundFilter::kSb1, "sb1", 3800},     {SoundFilter::kSb2, "sb2", 4800},
    {SoundFilter::kSbPro, "sbpro", 3200}, {SoundFilter::kClean, "clean", 0},
    {SoundFilter::kOff, "off", 0},
};
// What a reader hears unless told otherwise (the README says why).
inline constexpr SoundFilter kDefaultSoundFilter = SoundFilter::kSbPro;
// False for a name that is none of the models.
bool SoundFilterByName(std::string_view name, SoundFilter& filter);
const SoundFilterModel& ModelOf(SoundFilter filter);

// Levels in the device's 16-bit samples: a card byte b is (b - 128) * this,
// the speaker's square wave swings between +-kSpeakerLevel.
inline constexpr double kCardStep = 200;
inline constexpr int kSpeakerLevel = 6000;
// `clean` passes the card's band flat up to this fraction of its rate and
// stops everything from half its rate (its Nyquist frequency) up.
inline constexpr double kCleanPassFraction = 0.43;
// `clean` takes a slower card for one this fast (its table grows with the
// card's period).
inline constexpr double kMinCardRateHz = 4000;

// A step response sampled at the device rate from P phases between samples:
// row p holds the response minus 1 at (p / P + k) samples after the step,
// k = 0 .. length - 1; it is 1 from `length` samples on.
struct StepTable {
  static constexpr int kPhases = 64;
  int length = 0;
  std::vector<double> rows;  // (kPhases + 1) * length
};

// One stream of steps (the card's or the speaker's): their level so far and
// what they still add to the samples ahead, in a ring.
struct StepStream {
  double level = 0;
  std::vector<double> ahead;  // power-of-two size, indexed by sample & mask
};

struct OutputStage {
  SoundFilter filter = kDefaultSoundFilter;
  uint32_t device_rate_hz = 48000;
  double card_rate_hz = 0;  // the rate the `clean` table is made for
  int64_t next = 0;         // the next sample to pull
  StepTable card_table, speaker_table;
  StepStream card, speaker;
  uint8_t card_byte = 128;  // the DAC's held byte
  double card_dc = 0;       // the coupling capacitor's charge (a 5 Hz high-pass)
  uint16_t speaker_hz = 0;
  double speaker_phase = 0;   // `off`: the square wave's phase, 0..1, high half first
  int64_t speaker_edges = 0;  // the other models: edges of the present tone so far,
  double speaker_from = 0;    // where the tone began, in samples,
  double speaker_start = 0;   // and its phase there (0..1, high half first)
};

// A fresh stage (silence, byte 128 held) for the filter at the device rate,
// with the card running at card_rate_hz (0: not known yet) until told
// otherwise.
void ResetOutputStage(OutputStage& stage, SoundFilter filter, uint32_t device_rate_hz,
                      double card_rate_hz);
// The rate the card's bytes come at (the timer's interrupt rate); only
// `clean` depends on it, and remakes its table (a few milliseconds' work)
// when it changes.
void SetCardRate(OutputStage& stage, double card_rate_hz);
void FeedCardByte(OutputStage& stage, uint8_t byte, double ns);
void FeedSpeakerTone(OutputStage& stage, uint16_t hz, double ns);
// The next count samples.
void PullSamples(OutputStage& stage, int16_t* out, int count);
// The time of sample n, and the first sample at or after ns.
double SampleNs(const OutputStage& stage, int64_t n);
int64_t SampleAt(const OutputStage& stage, double ns);

}  // namespace host
