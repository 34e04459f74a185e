// The card's output stage against the analog models it stands for: sine
// sweeps of card bytes, the speaker's square wave, and the raw `off` path
// against the desktop host's former output loop.
#include "host/output_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "pc/interrupts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kDivisor = 253;  // the player's divisor for 4700 Hz
constexpr double kCardHz = double(pc::kPitHz) / kDivisor;
constexpr double kCardNs = 1e9 * kDivisor / pc::kPitHz;

double Db(double ratio) {
  return 20 * std::log10(ratio);
}

// The amplitude of the frequency f in samples (least squares over whole
// samples, which is exact enough over a second).
double Amplitude(const std::vector<int16_t>& s, size_t from, double f, uint32_t rate) {
  std::complex<double> sum = 0;
  for (size_t n = from; n < s.size(); ++n)
    sum += double(s[n]) * std::polar(1.0, -2 * kPi * f * n / rate);
  return 2 * std::abs(sum) / double(s.size() - from);
}

// The card playing a sine of amplitude 100 (bytes 28..228) at f for the
// given seconds, through the stage at the device rate.
std::vector<int16_t> PlaySine(host::SoundFilter filter, uint32_t rate, double f, double seconds) {
  host::OutputStage stage;
  host::ResetOutputStage(stage, filter, rate, kCardHz);
  std::vector<int16_t> out;
  const int64_t bytes = int64_t(seconds * kCardHz);
  for (int64_t k = 0; k < bytes; ++k) {
    const double ns = k * kCardNs;
    const int64_t due = host::SampleAt(stage, ns);
    const size_t have = out.size();
    out.resize(size_t(due));
    host::PullSamples(stage, out.data() + have, int(due - int64_t(have)));
    host::FeedCardByte(stage, uint8_t(128 + std::lround(100 * std::sin(2 * kPi * f * k / kCardHz))),
                       ns);
  }
  return out;
}

// The analytic response of the chain at f: the DAC's hold, the model's
// Butterworth low-pass, the coupling capacitor (the 5 Hz one-pole).
double Model(host::SoundFilter filter, double f, uint32_t rate) {
  const double x = f / kCardHz;
  const double hold = std::abs(std::sin(kPi * x) / (kPi * x));
  const double fc = host::ModelOf(filter).cutoff_hz;
  const double lowpass = fc > 0 ? 1 / std::sqrt(1 + std::pow(f / fc, 4)) : 1;
  const double a = 2 * 3.14159265 * 5.0 / rate;
  const std::complex<double> z = std::polar(1.0, 2 * kPi * f / rate);
  const double coupling = std::abs((1 - a) * (1.0 - 1.0 / z) / (1.0 - (1 - a) / z));
  return hold * lowpass * coupling;
}

TEST(OutputStage, CardFiltersFollowTheirAnalogModelsToOneDecibel) {
  const host::SoundFilter filters[] = {host::SoundFilter::kSb1, host::SoundFilter::kSb2,
                                       host::SoundFilter::kSbPro};
  // Tones and, from each, its images on either side of the card's rate.
  const double tones[] = {100, 400, 1000, 1700, 2300};
  for (const uint32_t rate : {48000u, 44100u}) {
    for (const host::SoundFilter filter : filters) {
      for (const double f : tones) {
        const std::vector<int16_t> out = PlaySine(filter, rate, f, 1.2);
        for (const double heard : {f, kCardHz - f, kCardHz + f, 2 * kCardHz - f}) {
          const double got = Amplitude(out, rate / 5, heard, rate) / (100 * host::kCardStep);
          EXPECT_NEAR(Db(got), Db(Model(filter, heard, rate)), 1.0)
              << host::ModelOf(filter).name << " at " << rate << " Hz: tone " << f << ", heard at "
              << heard;
        }
      }
    }
  }
}

TEST(OutputStage, CleanIsFlatToTwoKilohertzAndDropsItsImagesBySixtyDecibels) {
  for (const uint32_t rate : {48000u, 44100u}) {
    for (const double f : {100.0, 500.0, 1000.0, 1500.0, 2000.0}) {
      const std::vector<int16_t> out = PlaySine(host::SoundFilter::kClean, rate, f, 1.2);
      const double tone = Amplitude(out, rate / 5, f, rate) / (100 * host::kCardStep);
      EXPECT_NEAR(Db(tone), 0, 0.5) << rate << " Hz: tone " << f;
      for (const double image : {kCardHz - f, kCardHz + f, 2 * kCardHz - f, 2 * kCardHz + f}) {
        const double got = Amplitude(out, rate / 5, image, rate) / (100 * host::kCardStep);
        EXPECT_LT(Db(got), -60) << rate << " Hz: tone " << f << ", image at " << image;
      }
    }
  }
}

// The desktop host's output loop before the stage: the held byte less its
// DC, and a square wave stepped at the device rate.
std::vector<int16_t> FormerOutput(const std::vector<uint8_t>& bytes, uint16_t hz, uint32_t rate) {
  std::vector<int16_t> out;
  double dc = 0, phase = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const double level = (int(bytes[i]) - 128) * 200.0;
    dc += (level - dc) * (2 * 3.14159265 * 5.0 / rate);
    int v = int(level - dc);
    const double step = double(i < bytes.size() / 2 ? hz : 0) / rate;
    if (step > 0) {
      phase = std::fmod(phase + step, 1.0);
      v += phase < 0.5 ? 6000 : -6000;
    }
    out.push_back(int16_t(std::clamp(v, -32768, 32767)));
  }
  return out;
}

TEST(OutputStage, OffIsTheFormerOutputSampleForSample) {
  for (const uint32_t rate : {44100u, 48000u}) {
    std::vector<uint8_t> bytes;
    uint32_t seed = 12345;
    for (int i = 0; i < int(rate); ++i) {
      if (i % 9 == 0) seed = seed * 1103515245 + 12345;
      bytes.push_back(i < int(rate) / 3 ? uint8_t(seed >> 24) : 0);  // then the sound switched off
    }
    host::OutputStage stage;
    host::ResetOutputStage(stage, host::SoundFilter::kOff, rate, kCardHz);
    std::vector<int16_t> got(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i == 0) host::FeedSpeakerTone(stage, 880, 0);
      if (i == bytes.size() / 2) host::FeedSpeakerTone(stage, 0, host::SampleNs(stage, int64_t(i)));
      host::FeedCardByte(stage, bytes[i], host::SampleNs(stage, int64_t(i)));
      host::PullSamples(stage, &got[i], 1);
    }
    EXPECT_EQ(got, FormerOutput(bytes, 880, rate)) << rate;
  }
}

// A speaker tone through the stage, the card silent.
std::vector<int16_t> PlayTone(host::SoundFilter filter, uint32_t rate, uint16_t hz,
                              double seconds) {
  host::OutputStage stage;
  host::ResetOutputStage(stage, filter, rate, kCardHz);
  std::vector<int16_t> out(size_t(seconds * rate));
  host::FeedSpeakerTone(stage, hz, 0);
  host::PullSamples(stage, out.data(), int(out.size()));
  return out;
}

// A square wave at hz taken apart: its odd harmonics below half the rate
// (amplitude k at k / 2), and what is left once they are taken out (the
// aliases) against the fundamental, in dB.
struct SquareParts {
  std::vector<double> harmonics;
  double rest_db = 0;
};
SquareParts TakeApart(const std::vector<int16_t>& s, uint16_t hz, uint32_t rate) {
  SquareParts parts;
  std::vector<double> rest(s.begin(), s.end());
  for (uint32_t k = 1; k * hz < rate / 2; k += 2) {
    std::complex<double> sum = 0;
    for (size_t n = 0; n < s.size(); ++n)
      sum += double(s[n]) * std::polar(1.0, -2 * kPi * k * hz * n / rate);
    const std::complex<double> c = 2.0 * sum / double(s.size());
    parts.harmonics.push_back(std::abs(c));
    for (size_t n = 0; n < s.size(); ++n)
      rest[n] -= std::real(c * std::polar(1.0, 2 * kPi * k * hz * n / rate));
  }
  double power = 0;
  for (size_t n = s.size() / 10; n < s.size(); ++n) power += rest[n] * rest[n];
  parts.rest_db = Db(std::sqrt(2 * power / double(s.size() - s.size() / 10)) / parts.harmonics[0]);
  return parts;
}

// The speaker's square wave shows the band limit every step goes through:
// flat to 0.4 of the device rate, aliases 60 dB down.
TEST(OutputStage, SpeakerIsABandLimitedSquareAtItsFormerLevel) {
  struct Case {
    uint16_t hz;
    uint32_t rate;
  } cases[] = {{777, 48000}, {1234, 48000}, {3001, 44100}, {440, 44100}};
  for (const Case& c : cases) {
    const SquareParts heard =
        TakeApart(PlayTone(host::SoundFilter::kSbPro, c.rate, c.hz, 2), c.hz, c.rate);
    for (size_t i = 0; i < heard.harmonics.size(); ++i) {
      const double k = double(2 * i + 1);
      if (k * c.hz > 0.4 * c.rate) break;
      EXPECT_NEAR(Db(heard.harmonics[i] / (4 / kPi * host::kSpeakerLevel / k)), 0, 0.1)
          << c.hz << " Hz, harmonic " << k;
    }
    EXPECT_LT(heard.rest_db, -60) << c.hz;
    // The naive square wave this replaces, for scale.
    const SquareParts naive =
        TakeApart(PlayTone(host::SoundFilter::kOff, c.rate, c.hz, 0.5), c.hz, c.rate);
    EXPECT_GT(naive.rest_db, -45) << c.hz;
  }
}

TEST(OutputStage, SwitchingOffSettlesToSilence) {
  for (const host::SoundFilterModel& m : host::kSoundFilterModels) {
    host::OutputStage stage;
    host::ResetOutputStage(stage, m.filter, 48000, kCardHz);
    std::vector<int16_t> out(48000);
    host::FeedCardByte(stage, 0, 0);  // the volume at 0: the DAC holds 0
    host::FeedSpeakerTone(stage, 500, 0);
    host::PullSamples(stage, out.data(), 24000);
    host::FeedSpeakerTone(stage, 0, host::SampleNs(stage, 24000));
    host::PullSamples(stage, out.data() + 24000, 24000);
    EXPECT_LT(std::abs(out.back()), 2) << m.name;
    // The click of the step from 128 to 0 first.
    EXPECT_LT(*std::min_element(out.begin(), out.begin() + 960), -20000) << m.name;
  }
}

TEST(OutputStage, FiltersAreKnownByTheirNames) {
  host::SoundFilter f = host::SoundFilter::kOff;
  for (const host::SoundFilterModel& m : host::kSoundFilterModels) {
    ASSERT_TRUE(host::SoundFilterByName(m.name, f));
    EXPECT_EQ(f, m.filter);
    EXPECT_STREQ(host::ModelOf(f).name, m.name);
  }
  EXPECT_FALSE(host::SoundFilterByName("sb16", f));
  EXPECT_FALSE(host::SoundFilterByName("", f));
}

}  // namespace
