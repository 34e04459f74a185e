// What a reader hears of a menu tour: the headless recording through the
// card's output stage, against the raw held level it is made from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "band_levels.h"
#include "host/output_stage.h"
#include "tour.h"

namespace {

// Thirty seconds: the intro, the top menu, two submenus and back.
std::string MenuTour() {
  return ToTopMenu() +
         "key 1\nwait 3000\nkey esc\nwait 3000\nkey 2\nwait 3000\nkey esc\nwait 14000\n";
}

Recording Heard(const std::string& model) {
  const TourResult t =
      RunTour("heard-" + model, MenuTour(), "--sound-filter " + model + " --wav-heard heard.wav");
  EXPECT_EQ(t.exit_code, 0) << model;
  Recording r;
  EXPECT_TRUE(ReadWav16((t.dir / "heard.wav").string(), r)) << model;
  return r;
}

std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(HeardTour, IsTheSameBitForBitOnEveryRun) {
  const TourResult a = RunTour("heard-a", MenuTour(), "--wav-heard heard.wav");
  const TourResult b = RunTour("heard-b", MenuTour(), "--wav-heard heard.wav");
  const std::string first = FileBytes((a.dir / "heard.wav").string());
  EXPECT_GT(first.size(), 44u + 2u * 48000u * 29u);  // 48 kHz, 16-bit, the whole tour
  EXPECT_EQ(first, FileBytes((b.dir / "heard.wav").string()));
  // sox reads it as we wrote it.
  if (std::system("sox --version >/dev/null 2>&1") == 0) {
    const std::string info = (a.dir / "info.txt").string();
    ASSERT_EQ(
        std::system(("sox --i '" + (a.dir / "heard.wav").string() + "' >'" + info + "'").c_str()),
        0);
    const std::string text = FileBytes(info);
    EXPECT_NE(text.find("Channels       : 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Sample Rate    : 48000"), std::string::npos) << text;
    EXPECT_NE(text.find("Precision      : 16-bit"), std::string::npos) << text;
  }
  // The card's bytes are recorded as before, beside it.
  EXPECT_EQ(FileBytes((a.dir / "card.wav").string()), FileBytes((b.dir / "card.wav").string()));
}

// The power from from_hz to to_hz.
double Band(const Spectrum& s, double from_hz, double to_hz, double (*weight)(double, double),
            double cutoff_hz) {
  double sum = 0;
  for (size_t i = 0; i < s.power.size(); ++i) {
    const double f = double(i) * s.bin_hz;
    if (f >= from_hz && f < to_hz) sum += s.power[i] * weight(f, cutoff_hz);
  }
  return sum;
}
double Flat(double, double) {
  return 1;
}
double Butterworth(double f, double cutoff_hz) {
  return 1 / (1 + std::pow(f / cutoff_hz, 4));
}

TEST(HeardTour, ShowsEachModelsCutOff) {
  // The menu's music, after the intro.
  const Recording off = Heard("off");
  const size_t from = 12 * off.rate_hz, to = 29 * off.rate_hz;
  const Spectrum raw = PowerSpectrum(off, from, to);
  // The raw held level: its images above the card's 2358 Hz are loud.
  EXPECT_GT(raw.BandDb(2400, 24000), -25);
  // Each model's bands above the card's band: what the raw level predicts
  // through the model's low-pass. A bypassed filter misses by 5 to 30 dB.
  const double bands[][2] = {{2400, 4000}, {4000, 8000}, {8000, 16000}};
  for (const host::SoundFilterModel& m : host::kSoundFilterModels) {
    if (m.cutoff_hz == 0) continue;
    const Spectrum heard = PowerSpectrum(Heard(m.name), from, to);
    for (const auto& b : bands) {
      const double predicted = Band(raw, b[0], b[1], Butterworth, m.cutoff_hz);
      const double got = Band(heard, b[0], b[1], Flat, 0);
      EXPECT_NEAR(10 * std::log10(got / predicted), 0, 1.5) << m.name << " " << b[0] << " Hz";
    }
    const double pass = Band(heard, 100, 1000, Flat, 0) / Band(raw, 100, 1000, Flat, 0);
    EXPECT_NEAR(10 * std::log10(pass), 0, 0.5) << m.name;
  }
  // Nothing above the card's band survives `clean`.
  EXPECT_LT(PowerSpectrum(Heard("clean"), from, to).BandDb(2600, 24000), -60);
}

}  // namespace
