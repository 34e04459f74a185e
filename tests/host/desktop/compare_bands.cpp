// compare_bands HEARD.wav REFERENCE.wav FROM TO: whether HEARD has the
// spectrum shape of REFERENCE's seconds FROM..TO: the share of the power in
// each band, to 3 dB, for the bands that hold more than -60 dB of it.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "band_levels.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: compare_bands HEARD.wav REFERENCE.wav FROM TO\n");
    return 2;
  }
  Recording heard, reference;
  if (!ReadWav16(argv[1], heard) || !ReadWav16(argv[2], reference)) {
    std::fprintf(stderr, "cannot read %s or %s as 16-bit mono WAV\n", argv[1], argv[2]);
    return 2;
  }
  const size_t from = size_t(std::atof(argv[3]) * reference.rate_hz);
  const size_t to =
      std::min(reference.samples.size(), size_t(std::atof(argv[4]) * reference.rate_hz));
  if (heard.samples.size() < heard.rate_hz || to < from + reference.rate_hz) {
    std::fprintf(stderr, "less than a second to compare\n");
    return 1;
  }
  const Spectrum a = PowerSpectrum(heard, 0, heard.samples.size());
  const Spectrum b = PowerSpectrum(reference, from, to);
  const double bands[][2] = {{100, 1000},  {1000, 2400},  {2400, 4000},
                             {4000, 8000}, {8000, 16000}, {16000, 20000}};
  bool same = true;
  for (const auto& band : bands) {
    const double da = a.BandDb(band[0], band[1]), db = b.BandDb(band[0], band[1]);
    const bool counts = db > -60 || da > -60;
    const bool ok = !counts || std::abs(da - db) <= 3;
    std::printf("%5.0f..%5.0f Hz: heard %6.1f dB, reference %6.1f dB%s\n", band[0], band[1], da, db,
                ok ? "" : "  <- differs");
    same = same && ok;
  }
  return same ? 0 : 1;
}
