#include "host/output_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace host {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPhases = StepTable::kPhases;
// Integration steps per table step for the device-rate band limit (the
// analog filters' integration needs its midpoints).
constexpr int kSubsteps = 4;

// The device-rate band limit every step goes through: a Kaiser-windowed sinc
// passing up to 0.40 of the device rate and stopping (80 dB) from 0.50.
constexpr double kBandCutoff = 0.45;  // cycles per device sample
constexpr int kBandHalfWidth = 26;    // samples either side of the centre
constexpr double kBandBeta = 7.857;   // Kaiser: 80 dB
// `clean`: 70 dB from half the card's rate; the half width in card samples.
constexpr int kCleanHalfWidth = 31;
constexpr double kCleanBeta = 6.755;  // Kaiser: 70 dB
// The analog filters' tails are cut where they have decayed to this.
constexpr double kTailLeft = 1e-7;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40 && term > 1e-17 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The Kaiser window at x in -1..1.
double Kaiser(double x, double beta) {
  if (x <= -1 || x >= 1) return 0;
  return BesselI0(beta * std::sqrt(1 - x * x)) / BesselI0(beta);
}

// An ideal low-pass of cutoff fc (cycles per unit) at t: 2 fc sinc(2 fc t).
double LowPass(double fc, double t) {
  const double x = 2 * kPi * fc * t;
  return std::abs(x) < 1e-9 ? 2 * fc : 2 * fc * std::sin(x) / x;
}

// The step response s(u), u in samples, sampled every 1/kPhases sample for
// u in 0 .. length, into the table's rows (less 1, see StepTable).
void FillTable(StepTable& table, const std::vector<double>& s) {
  const int length = table.length;
  table.rows.assign(size_t(kPhases + 1) * size_t(length), 0);
  for (int p = 0; p <= kPhases; ++p) {
    for (int k = 0; k < length; ++k) {
      const size_t at = size_t(k) * kPhases + size_t(p);
      table.rows[size_t(p) * size_t(length) + size_t(k)] = (at < s.size() ? s[at] : 1) - 1;
    }
  }
}

// The step response of an impulse response h(u) that lives in 0 .. length
// samples: its running integral, scaled to end at exactly 1, at every
// 1/(kPhases * substeps) sample.
template <typename Impulse>
std::vector<double> FineStep(int length, int substeps, Impulse h) {
  const int n = length * kPhases * substeps;
  const double du = 1.0 / (kPhases * substeps);
  std::vector<double> s(size_t(n) + 1, 0);
  double previous = h(0.0);
  for (int i = 1; i <= n; ++i) {
    const double now = h(i * du);
    s[size_t(i)] = s[size_t(i) - 1] + (previous + now) * du / 2;
    previous = now;
  }
  for (double& v : s) v /= s.back();
  return s;
}

std::vector<double> EveryPhase(const std::vector<double>& fine) {
  std::vector<double> s;
  for (size_t i = 0; i < fine.size(); i += kSubsteps) s.push_back(fine[i]);
  return s;
}

std::vector<double> BandStep() {
  return FineStep(2 * kBandHalfWidth, kSubsteps, [](double u) {
    const double t = u - kBandHalfWidth;
    return LowPass(kBandCutoff, t) * Kaiser(t / kBandHalfWidth, kBandBeta);
  });
}

// The 2nd-order Butterworth low-pass at cutoff (cycles per sample) driven by
// the band-limited step, integrated with RK4 on the fine grid.
std::vector<double> AnalogStep(const std::vector<double>& band, double cutoff, int length) {
  const double w = 2 * kPi * cutoff, damping = w * std::sqrt(2.0);
  const double du = 1.0 / (kPhases * kSubsteps), h = 2 * du;
  const auto input = [&band](size_t i) { return i < band.size() ? band[i] : 1.0; };
  const auto slope = [&](double x1, double x2, double u) {
    return std::array<double, 2>{x2, w * w * (u - x1) - damping * x2};
  };
  std::vector<double> s;
  double x1 = 0, x2 = 0;
  const size_t steps = size_t(length) * kPhases * kSubsteps / 2;
  for (size_t i = 0; i <= steps; ++i) {
    if (i % (kSubsteps / 2) == 0) s.push_back(x1);
    const double u0 = input(2 * i), u1 = input(2 * i + 1), u2 = input(2 * i + 2);
    const auto k1 = slope(x1, x2, u0);
    const auto k2 = slope(x1 + h / 2 * k1[0], x2 + h / 2 * k1[1], u1);
    const auto k3 = slope(x1 + h / 2 * k2[0], x2 + h / 2 * k2[1], u1);
    const auto k4 = slope(x1 + h * k3[0], x2 + h * k3[1], u2);
    x1 += h / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]);
    x2 += h / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1]);
  }
  return s;
}

// A cosine series c0 + c1 cos(2 pi x) + ... that undoes the hold's
// sinc(x) droop over the pass band (x in card rates), least squares.
std::array<double, 4> DroopCorrection() {
  constexpr int kTerms = 4, kPoints = 200;
  double a[kTerms][kTerms + 1] = {};
  for (int i = 0; i <= kPoints; ++i) {
    const double x = 0.45 * i / kPoints;
    const double target = x == 0 ? 1 : kPi * x / std::sin(kPi * x);
    for (int r = 0; r < kTerms; ++r) {
      for (int c = 0; c < kTerms; ++c)
        a[r][c] += std::cos(2 * kPi * r * x) * std::cos(2 * kPi * c * x);
      a[r][kTerms] += std::cos(2 * kPi * r * x) * target;
    }
  }
  for (int r = 0; r < kTerms; ++r) {  // Gauss-Jordan; the system is well conditioned
    for (int q = 0; q < kTerms; ++q) {
      if (q == r) continue;
      const double f = a[q][r] / a[r][r];
      for (int c = 0; c <= kTerms; ++c) a[q][c] -= f * a[r][c];
    }
  }
  std::array<double, 4> c{};
  for (int r = 0; r < kTerms; ++r) c[size_t(r)] = a[r][kTerms] / a[r][r];
  return c;
}

// The `clean` table: an ideal low-pass between the card's pass band and its
// Nyquist frequency, times the droop correction, in a Kaiser window. Below
// 2.4 kHz it is smooth enough to be computed every kCleanStride phases and
// joined by straight lines (86 dB below it), which keeps a change of the
// card's rate to a few milliseconds' work.
void MakeCleanTable(OutputStage& stage) {
  constexpr int kCleanStride = 4;
  const double per_card = stage.device_rate_hz / stage.card_rate_hz;  // device samples
  const double half = kCleanHalfWidth * per_card;
  const double w = kPi * (kCleanPassFraction + 0.5);  // 2 pi cutoff, per card sample
  const std::array<double, 4> c = DroopCorrection();
  std::array<double, 4> cos_shift{}, sin_shift{};
  for (size_t j = 0; j < c.size(); ++j) {
    cos_shift[j] = std::cos(w * double(j));
    sin_shift[j] = std::sin(w * double(j));
  }
  // sin(x) / x, from its sine.
  const auto sinc = [](double x, double sine) { return std::abs(x) < 1e-9 ? 1 : sine / x; };
  const auto impulse = [&](double u) {
    const double t = (u - half) / per_card, x = w * t;
    const double sx = std::sin(x), cx = std::cos(x);
    double sum = c[0] * sinc(x, sx);
    for (size_t j = 1; j < c.size(); ++j) {
      const double a = w * double(j);
      sum += c[j] / 2 *
             (sinc(x - a, sx * cos_shift[j] - cx * sin_shift[j]) +
              sinc(x + a, sx * cos_shift[j] + cx * sin_shift[j]));
    }
    return sum * Kaiser(t / kCleanHalfWidth, kCleanBeta);
  };
  stage.card_table.length = int(std::ceil(2 * half));
  std::vector<double> coarse;
  for (int i = 0; i <= stage.card_table.length * kPhases + kCleanStride; i += kCleanStride)
    coarse.push_back(impulse(double(i) / kPhases));
  FillTable(stage.card_table, FineStep(stage.card_table.length, 1, [&](double u) {
              const double x = u * kPhases / kCleanStride;
              const size_t i = size_t(x);
              return coarse[i] + (x - double(i)) * (coarse[i + 1] - coarse[i]);
            }));
}

void Ring(StepStream& stream, int length) {
  size_t size = 1;
  while (size < size_t(length) + 2) size *= 2;
  stream.ahead.assign(size, 0);
  stream.level = 0;
}

// out[k] += delta * (r0[k] + a * (r1[k] - r0[k])) for k < n, two at a time:
// each element goes through the same operations as one at a time, so the
// sums are the same to the bit.
void AddSpan(double* out, const double* r0, const double* r1, size_t n, double delta, double a) {
  typedef double Two __attribute__((vector_size(16)));
  size_t k = 0;
  for (; k + 2 <= n; k += 2) {
    Two x0, x1, y;
    std::memcpy(&x0, r0 + k, sizeof x0);
    std::memcpy(&x1, r1 + k, sizeof x1);
    std::memcpy(&y, out + k, sizeof y);
    y += delta * (x0 + a * (x1 - x0));
    std::memcpy(out + k, &y, sizeof y);
  }
  for (; k < n; ++k) out[k] += delta * (r0[k] + a * (r1[k] - r0[k]));
}

// Adds a step of height delta at position (in samples) to the stream. The
// position lies before the next sample to pull or at it.
void AddStep(StepStream& stream, const StepTable& table, int64_t next, double delta,
             double position) {
  stream.level += delta;
  if (table.length == 0) return;
  const double u = std::clamp(double(next) - position, 0.0, 1.0);  // how far the step is past
  const double x = u * kPhases;
  const int p = std::min(int(x), kPhases - 1);
  const double a = x - p;
  const double* r0 = &table.rows[size_t(p) * size_t(table.length)];
  const double* r1 = r0 + table.length;
  // The ring's samples ahead, in at most two runs (before and after it wraps).
  const size_t size = stream.ahead.size();
  const size_t at = size_t(next) & (size - 1);
  const size_t first = std::min(size - at, size_t(table.length));
  AddSpan(&stream.ahead[at], r0, r1, first, delta, a);
  AddSpan(stream.ahead.data(), r0 + first, r1 + first, size_t(table.length) - first, delta, a);
}

double Position(const OutputStage& stage, double ns) {
  return ns * (stage.device_rate_hz / 1e9);
}

// The present tone's half periods are numbered from the one it began in;
// even ones are high.
int64_t SpeakerHalf(const OutputStage& stage) {
  return int64_t(std::floor(2 * stage.speaker_start)) + stage.speaker_edges;
}

double SpeakerLevel(const OutputStage& stage) {
  if (stage.speaker_hz == 0) return 0;
  return SpeakerHalf(stage) % 2 == 0 ? kSpeakerLevel : -kSpeakerLevel;
}

// Puts in the speaker's edges up to and including position (in samples).
void SpeakerEdgesTo(OutputStage& stage, double position) {
  if (stage.speaker_hz == 0) return;
  const double samples_per_cycle = stage.device_rate_hz / double(stage.speaker_hz);
  for (;;) {
    const double half = double(SpeakerHalf(stage) + 1);
    const double at = stage.speaker_from + (half / 2 - stage.speaker_start) * samples_per_cycle;
    if (at > position) return;
    const double before = SpeakerLevel(stage);
    ++stage.speaker_edges;
    AddStep(stage.speaker, stage.speaker_table, stage.next, SpeakerLevel(stage) - before, at);
  }
}

}  // namespace

bool SoundFilterByName(std::string_view name, SoundFilter& filter) {
  for (const SoundFilterModel& m : kSoundFilterModels) {
    if (name == m.name) {
      filter = m.filter;
      return true;
    }
  }
  return false;
}

const SoundFilterModel& ModelOf(SoundFilter filter) {
  for (const SoundFilterModel& m : kSoundFilterModels) {
    if (m.filter == filter) return m;
  }
  return kSoundFilterModels[0];
}

void ResetOutputStage(OutputStage& stage, SoundFilter filter, uint32_t device_rate_hz,
                      double card_rate_hz) {
  stage = OutputStage{};
  stage.filter = filter;
  stage.device_rate_hz = device_rate_hz;
  if (filter == SoundFilter::kOff) return;
  const std::vector<double> band = BandStep();
  stage.speaker_table.length = 2 * kBandHalfWidth;
  FillTable(stage.speaker_table, EveryPhase(band));
  Ring(stage.speaker, stage.speaker_table.length);
  Ring(stage.card, 0);
  const double cutoff_hz = ModelOf(filter).cutoff_hz;
  if (cutoff_hz > 0) {
    // The filter's envelope decays as exp(-w t / sqrt 2).
    const double cutoff = cutoff_hz / device_rate_hz;
    const double tail = -std::log(kTailLeft) * std::sqrt(2.0) / (2 * kPi * cutoff);
    stage.card_table.length = 2 * kBandHalfWidth + int(std::ceil(tail));
    FillTable(stage.card_table, AnalogStep(band, cutoff, stage.card_table.length));
    Ring(stage.card, stage.card_table.length);
  }
  SetCardRate(stage, card_rate_hz);
}

void SetCardRate(OutputStage& stage, double card_rate_hz) {
  if (card_rate_hz <= 0) return;
  card_rate_hz = std::max(card_rate_hz, kMinCardRateHz);
  if (stage.card_rate_hz == card_rate_hz) return;
  stage.card_rate_hz = card_rate_hz;
  if (stage.filter != SoundFilter::kClean) return;
  // The steps already in the ring keep the response they were given.
  const std::vector<double> ahead = std::move(stage.card.ahead);
  const double level = stage.card.level;
  MakeCleanTable(stage);
  Ring(stage.card, std::max(stage.card_table.length, int(ahead.size()) - 2));
  stage.card.level = level;
  const size_t mask = stage.card.ahead.size() - 1;
  for (size_t i = 0; i < ahead.size(); ++i) {
    const size_t n = size_t(stage.next) + i;
    stage.card.ahead[n & mask] = ahead[n & (ahead.size() - 1)];
  }
}

void FeedCardByte(OutputStage& stage, uint8_t byte, double ns) {
  const double delta = (int(byte) - int(stage.card_byte)) * kCardStep;
  stage.card_byte = byte;
  if (stage.filter == SoundFilter::kOff || delta == 0) return;
  AddStep(stage.card, stage.card_table, stage.next, delta, Position(stage, ns));
}

void FeedSpeakerTone(OutputStage& stage, uint16_t hz, double ns) {
  if (stage.filter == SoundFilter::kOff) {
    stage.speaker_hz = hz;
    return;
  }
  const double at = std::min(Position(stage, ns), double(stage.next));
  SpeakerEdgesTo(stage, at);
  const double before = SpeakerLevel(stage);
  if (stage.speaker_hz != 0) {
    const double phase =
        stage.speaker_start + (at - stage.speaker_from) * stage.speaker_hz / stage.device_rate_hz;
    stage.speaker_start = phase - std::floor(phase);
  }
  stage.speaker_hz = hz;
  stage.speaker_from = at;
  stage.speaker_edges = 0;
  const double after = SpeakerLevel(stage);
  if (after != before) AddStep(stage.speaker, stage.speaker_table, stage.next, after - before, at);
}

void PullSamples(OutputStage& stage, int16_t* out, int count) {
  const double rate = stage.device_rate_hz;
  // The coupling capacitor, as the desktop host always had it.
  const double dc_step = 2 * 3.14159265 * 5.0 / rate;
  if (stage.filter == SoundFilter::kOff) {
    for (int i = 0; i < count; ++i, ++stage.next) {
      const double level = (int(stage.card_byte) - 128) * kCardStep;
      stage.card_dc += (level - stage.card_dc) * dc_step;
      int v = int(level - stage.card_dc);
      if (stage.speaker_hz) {
        stage.speaker_phase = std::fmod(stage.speaker_phase + double(stage.speaker_hz) / rate, 1.0);
        v += stage.speaker_phase < 0.5 ? kSpeakerLevel : -kSpeakerLevel;
      }
      out[i] = int16_t(std::clamp(v, -32768, 32767));
    }
    return;
  }
  // The rings' samples through pointers and the capacitor in a local: the
  // speaker's edges add to its ring through the stage, into the same
  // memory, and nothing else touches the capacitor meanwhile.
  double* card = stage.card.ahead.data();
  double* speaker = stage.speaker.ahead.data();
  const size_t card_mask = stage.card.ahead.size() - 1;
  const size_t speaker_mask = stage.speaker.ahead.size() - 1;
  double dc = stage.card_dc;
  for (int i = 0; i < count; ++i, ++stage.next) {
    if (stage.speaker_hz != 0) SpeakerEdgesTo(stage, double(stage.next));
    double& card_ahead = card[size_t(stage.next) & card_mask];
    double& speaker_ahead = speaker[size_t(stage.next) & speaker_mask];
    const double level = stage.card.level + card_ahead;
    card_ahead = 0;
    dc += (level - dc) * dc_step;
    const double tone = stage.speaker.level + speaker_ahead;
    speaker_ahead = 0;
    const int v = int(level - dc + tone);
    out[i] = int16_t(std::clamp(v, -32768, 32767));
  }
  stage.card_dc = dc;
}

double SampleNs(const OutputStage& stage, int64_t n) {
  return double(n) * 1e9 / stage.device_rate_hz;
}

int64_t SampleAt(const OutputStage& stage, double ns) {
  return int64_t(std::ceil(Position(stage, ns)));
}

}  // namespace host
