/*
 * Loads recorded sound and measures how its power is spread over frequency. ReadWav16 fills a
 * Recording, PowerSpectrum adds up the FFT power of its overlapping windows, and BandDb compares
 * one band with the total. The power is a plain sum over the windows, not divided by their number,
 * which cancels out in BandDb's ratio.
 */
#include "band_levels.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kWindow = 4096;
constexpr double kPi = 3.14159265358979323846;

// Little-endian, read from the last byte down: 0x44, 0xAC gives 0xAC44, which is 44100.
uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// In-place radix-2 transform; the length must be a power of two, as kWindow is.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the elements in bit-reversed order, with j counting in reversed bits: for n = 8 it runs
  // 4, 2, 6, 1 and so on. Testing i < j swaps each pair just once.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

bool ReadWav16(const std::string& path, Recording& recording) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) ||
      std::memcmp(&bytes[8], "WAVE", 4))
    return false;
  bool format_ok = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le(&bytes[at + 4], 4);
    const uint8_t* body = &bytes[at + 8];
    if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
      format_ok = Le(body, 2) == 1 && Le(body + 2, 2) == 1 && Le(body + 14, 2) == 16;
      recording.rate_hz = Le(body + 4, 4);
    } else if (!std::memcmp(&bytes[at], "data", 4) && format_ok) {
      // A chunk size larger than the rest of the file is cut to the bytes that are there.
      const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      recording.samples.resize(n);
      for (size_t i = 0; i < n; ++i) recording.samples[i] = int16_t(Le(body + 2 * i, 2));
      return true;
    }
    // RIFF chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

double Spectrum::BandDb(double from_hz, double to_hz) const {
  double band = 0, total = 0;
  for (size_t i = 0; i < power.size(); ++i) {
    total += power[i];
    const double f = double(i) * bin_hz;
    if (f >= from_hz && f < to_hz) band += power[i];
  }
  return 10 * std::log10(band / total);
}

Spectrum PowerSpectrum(const Recording& recording, size_t from, size_t to) {
  Spectrum s;
  s.bin_hz = double(recording.rate_hz) / kWindow;
  // For real samples the upper half of the transform mirrors the lower, so 2049 bins hold
  // everything.
  s.power.assign(kWindow / 2 + 1, 0);
  std::vector<std::complex<double>> a(kWindow);
  // Only whole windows count; samples left over before `to` are ignored.
  for (size_t start = from; start + kWindow <= to; start += kWindow / 2) {
    for (size_t i = 0; i < kWindow; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / kWindow);
      a[i] = hann * recording.samples[start + i];
    }
    Fft(a);
    for (size_t i = 0; i < s.power.size(); ++i) s.power[i] += std::norm(a[i]);
  }
  return s;
}
