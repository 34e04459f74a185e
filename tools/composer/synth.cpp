#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDrumRate_hz = 3579540.0 / 214;  // note C-3
constexpr double kLowRate_hz = 3579540.0 / 428;   // note C-2
constexpr double kBassRate_hz = 3579540.0 / 508;  // note A-1, the bass's home

struct Noise {
  uint32_t state = 1;
  // Uniform in -1..1 (xorshift32).
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};

// Scales to a peak of 127 and rounds; the first word is 0 for other trackers.
ModSample Quantise(const std::vector<double>& wave) {
  double peak = 1e-9;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  ModSample sample;
  sample.data.resize(wave.size() + wave.size() % 2, 0);
  for (size_t i = 2; i < wave.size(); ++i) {
    sample.data[i] = int8_t(std::clamp(std::lround(wave[i] * 127.0 / peak), -128L, 127L));
  }
  return sample;
}

// Linear fade to 0 over the last fraction of the wave.
void FadeOut(std::vector<double>& wave, double fraction) {
  const size_t length = size_t(double(wave.size()) * fraction);
  for (size_t i = 0; i < length; ++i) wave[wave.size() - 1 - i] *= double(i) / double(length);
}

std::vector<double> KickWave(size_t length) {
  std::vector<double> wave(length, 0.0);
  Noise noise{0x4B1C4u};
  double phase = 0.0;
  for (size_t n = 0; n < length; ++n) {
    const double t = double(n) / kDrumRate_hz;
    const double frequency_hz = 48.0 + 120.0 * std::exp(-t / 0.025);
    phase += 2.0 * kPi * frequency_hz / kDrumRate_hz;
    const double body = std::sin(phase) * std::exp(-t / 0.14);
    const double click = 0.3 * noise.Next() * std::exp(-t / 0.002);
    wave[n] = std::tanh(1.8 * (body + click));
  }
  return wave;
}

// Byte n of a sine that makes `cycles` whole cycles in loop_bytes.
double Partial(size_t n, double cycles, double loop_bytes) {
  return std::sin(2.0 * kPi * cycles * double(n) / loop_bytes);
}

}  // namespace

ModSample MakeKick() {
  std::vector<double> wave = KickWave(size_t(0.34 * kDrumRate_hz));
  FadeOut(wave, 0.15);
  return Quantise(wave);
}

ModSample MakeSnare() {
  const size_t length = size_t(0.28 * kDrumRate_hz);
  std::vector<double> wave(length, 0.0);
  Noise noise{0x5A4E3u};
  double phase = 0.0;
  double previous = 0.0;
  double low = 0.0;
  for (size_t n = 0; n < length; ++n) {
    const double t = double(n) / kDrumRate_hz;
    phase += 2.0 * kPi * (190.0 + 60.0 * std::exp(-t / 0.01)) / kDrumRate_hz;
    const double white = noise.Next();
    const double high = white - 0.6 * previous;  // tilt the noise up
    previous = white;
    low += 0.5 * (high - low);  // and take the top off
    wave[n] = 0.7 * std::sin(phase) * std::exp(-t / 0.04) + 1.2 * low * std::exp(-t / 0.075);
  }
  FadeOut(wave, 0.2);
  return Quantise(wave);
}

ModSample MakeHat(bool open) {
  const double decay_s = open ? 0.11 : 0.02;
  const size_t length = size_t((open ? 0.4 : 0.09) * kDrumRate_hz);
  std::vector<double> wave(length, 0.0);
  Noise noise{open ? 0x0BE4u : 0xC105Eu};
  double previous = 0.0;
  double previous_difference = 0.0;
  for (size_t n = 0; n < length; ++n) {
    const double t = double(n) / kDrumRate_hz;
    const double white = noise.Next();
    const double difference = white - previous;
    previous = white;
    wave[n] = (difference - previous_difference) * std::exp(-t / decay_s);
    previous_difference = difference;
  }
  FadeOut(wave, 0.2);
  return Quantise(wave);
}

ModSample MakeKickCrash(size_t length_bytes) {
  std::vector<double> wave = KickWave(length_bytes);
  Noise noise{0xC4A54u};
  double previous = 0.0;
  for (size_t n = 0; n < length_bytes; ++n) {
    const double t = double(n) / kDrumRate_hz;
    const double white = noise.Next();
    const double attack = std::min(1.0, t / 0.003);
    wave[n] += 0.55 * (white - 0.8 * previous) * attack * std::exp(-t / 0.8);
    previous = white;
  }
  FadeOut(wave, 0.3);
  return Quantise(wave);
}

// A sawtooth through a low-pass filter whose edge falls after the attack.
ModSample MakeBass() {
  constexpr double kCycle_bytes = 128.0;
  const size_t length = 8192;
  std::vector<double> wave(length, 0.0);
  for (size_t n = 0; n < length; ++n) {
    const double t = double(n) / kBassRate_hz;
    const double edge = 2.5 + 14.0 * std::exp(-t / 0.07);  // in harmonics
    double sum = 0.0;
    for (int h = 1; h <= 40; ++h) {
      const double ratio = h / edge;
      sum += Partial(n, h, kCycle_bytes) / h / std::sqrt(1.0 + ratio * ratio * ratio * ratio);
    }
    const double envelope = (1.0 - std::exp(-double(n) / 30.0)) *
                            (0.35 + 0.65 * std::exp(-t / 0.18)) * std::exp(-t / 1.0);
    wave[n] = sum * envelope;
  }
  FadeOut(wave, 0.15);
  return Quantise(wave);
}

// Two slightly detuned voices (128 and 129 cycles in a 4096-byte loop) of a
// soft, four-harmonic tone; the attack comes before the loop.
ModSample MakeLead() {
  constexpr size_t kAttack_bytes = 1024;
  constexpr size_t kLoop_bytes = 4096;
  constexpr double kHarmonics[] = {1.0, 0.45, 0.25, 0.12};
  std::vector<double> wave(kAttack_bytes + kLoop_bytes, 0.0);
  for (size_t n = 0; n < wave.size(); ++n) {
    double sum = 0.0;
    for (int h = 1; h <= 4; ++h) {
      sum += kHarmonics[h - 1] *
             (Partial(n, 128.0 * h, kLoop_bytes) + 0.3 * Partial(n, 129.0 * h, kLoop_bytes));
    }
    double envelope = 1.0;
    if (n < kAttack_bytes) {
      const double rest = 1.0 - double(n) / kAttack_bytes;
      envelope = (1.0 - std::exp(-double(n) / 60.0)) * (1.0 + 0.35 * rest * rest);
    }
    wave[n] = sum * envelope;
  }
  ModSample sample = Quantise(wave);
  sample.loop_start_words = kAttack_bytes / 2;
  sample.loop_length_words = kLoop_bytes / 2;
  return sample;
}

// A short pulse-like pluck whose upper harmonics die first.
ModSample MakePluck() {
  constexpr double kCycle_bytes = 32.0;
  const size_t length = 2400;
  std::vector<double> wave(length, 0.0);
  for (size_t n = 0; n < length; ++n) {
    const double t = double(n) / kLowRate_hz;
    double sum = 0.0;
    for (int h = 1; h <= 7; ++h) {
      const double weight = (h % 2 == 1 ? 1.0 : 0.5) / h;
      sum += weight * std::exp(-(h - 1) * t / 0.08) * Partial(n, h, kCycle_bytes);
    }
    wave[n] = sum * (1.0 - std::exp(-double(n) / 8.0)) * std::exp(-t / 0.09);
  }
  FadeOut(wave, 0.2);
  return Quantise(wave);
}

// A whole chord in one sample, in just intonation so that a 2560-byte loop
// holds whole cycles of every voice: root 80 cycles (a 32-byte cycle), third
// 96 (minor, 6:5) or 100 (major, 5:4), fifth 120, the root an octave down, and
// each voice doubled one cycle higher for a slow shimmer.
ModSample MakePad(bool major) {
  constexpr size_t kAttack_bytes = 4000;
  constexpr size_t kLoop_bytes = 2560;
  const double third = major ? 100.0 : 96.0;
  const double voices[][2] = {{80.0, 1.0}, {third, 0.8}, {120.0, 0.8}, {40.0, 0.6}};
  std::vector<double> wave(kAttack_bytes + kLoop_bytes, 0.0);
  for (size_t n = 0; n < wave.size(); ++n) {
    double sum = 0.0;
    for (const auto& voice : voices) {
      const double cycles = voice[0];
      const double weight = voice[1];
      sum += weight * (Partial(n, cycles, kLoop_bytes) + 0.6 * Partial(n, cycles + 1, kLoop_bytes) +
                       0.25 * Partial(n, 2 * cycles, kLoop_bytes));
    }
    double envelope = 1.0;
    if (n < kAttack_bytes) {
      const double rise = std::sin(0.5 * kPi * double(n) / kAttack_bytes);
      envelope = rise * rise;
    }
    wave[n] = sum * envelope;
  }
  ModSample sample = Quantise(wave);
  sample.loop_start_words = kAttack_bytes / 2;
  sample.loop_length_words = kLoop_bytes / 2;
  return sample;
}
