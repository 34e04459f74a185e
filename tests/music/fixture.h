#pragma once
// Small tracker modules written by the tests: a builder for the file bytes,
// a temporary DOS directory, and a machine powered on in it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

struct FixtureSample {
  uint16_t words = 0;
  uint8_t volume = 64;
  uint16_t repeat_start = 0;   // words
  uint16_t repeat_length = 1;  // words
};

struct FixtureNote {
  uint16_t period = 0;
  uint8_t sample = 0;
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

// Byte i of sample s's data as the builder writes it.
inline int8_t FixtureByte(int s, uint32_t i) {
  return int8_t(uint8_t(s * 37 + i * 3));
}

struct FixtureModule {
  std::string signature = "M.K.";  // anything but "M."/"FL" first: 15 instruments
  uint8_t song_length = 1;
  std::array<uint8_t, 128> order = {};
  std::vector<std::array<uint8_t, 1024>> patterns = std::vector<std::array<uint8_t, 1024>>(1);
  std::array<FixtureSample, 32> samples = {};  // 1..31 (1..15 written in the short layout)

  // row 0..63, channel 1..4
  void SetNote(int pattern, int row, int channel, FixtureNote note);
  bool FifteenInstruments() const;
  uint32_t SampleDataOffset() const;
  std::vector<uint8_t> Bytes() const;
};

// A fresh temporary directory per test binary, removed at exit.
std::filesystem::path FixtureDirectory();
void WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes);

// Powers the PC on in the fixture directory.
void PowerOnIn(uint32_t heap_bytes = 560u * 1024u, uint16_t blaster_base = 0x220,
               pc::Host* host = nullptr);

// Records every direct-output byte; synchronised once a millisecond.
class CaptureHost : public pc::Host {
 public:
  int64_t Sync(int64_t& now_ns) override { return now_ns + 1'000'000; }
  void DirectOutput(uint8_t sample, int64_t) override { bytes.push_back(sample); }
  std::vector<uint8_t> bytes;
};
