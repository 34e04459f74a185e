#pragma once
// What the tests measure in recorded sound: 16-bit mono WAV files and their
// average power spectrum (Welch: Hann windows of 4096 samples, half
// overlapping).
#include <cstdint>
#include <string>
#include <vector>

struct Recording {
  uint32_t rate_hz = 0;
  std::vector<int16_t> samples;
};
// False when the file is not 16-bit mono PCM.
bool ReadWav16(const std::string& path, Recording& recording);

struct Spectrum {
  double bin_hz = 0;
  std::vector<double> power;  // per bin, from 0 Hz
  // The power between from_hz and to_hz, in dB of the total.
  double BandDb(double from_hz, double to_hz) const;
};
// The spectrum of the samples from `from` to `to` (indices).
Spectrum PowerSpectrum(const Recording& recording, size_t from, size_t to);
