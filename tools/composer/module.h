// A four-channel, 31-instrument "M.K." tracker module: the records the
// composer fills, the writer that lays them out as the file, and the check of
// the rules the song keeps so that it plays the same in our player and
// in other trackers (standard periods, finetune 0, the effects our sequencer
// knows, one-shot samples with repeat 0/1 and a zero first word), and its
// size fits the two embedded items that carry it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "embedded/blobs.h"

inline constexpr int kRowsPerPattern = 64;
inline constexpr int kChannelCount = 4;
inline constexpr int kSampleCount = 31;
inline constexpr int kHeaderSize_bytes = 1084;
inline constexpr int kPatternSize_bytes = 1024;
// The size of the song the composer writes for issue #6.
inline constexpr int kModuleSize_bytes = 100368;
// Any issue's module is carried in the program as two embedded items.
inline constexpr int kMaxModuleSize_bytes = 2 * kMaxItemBytes;

// The 36 ProTracker periods of finetune 0, C-1 to B-3.
inline constexpr std::array<uint16_t, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // C-1 .. B-1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // C-2 .. B-2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // C-3 .. B-3
};

struct ModSample {
  std::string name;          // up to 22 characters
  std::vector<int8_t> data;  // even length, first two bytes 0
  uint8_t volume = 0;        // 0..64
  uint16_t loop_start_words = 0;
  uint16_t loop_length_words = 1;  // 1 = one-shot
};

struct ModNote {
  uint16_t period = 0;  // 0 = no note
  uint8_t sample = 0;   // 1..31, 0 = none
  uint8_t effect = 0;   // 0..15
  uint8_t parameter = 0;
};

struct ModPattern {
  std::array<std::array<ModNote, kChannelCount>, kRowsPerPattern> rows{};
};

struct Module {
  std::string title;  // up to 20 characters
  std::array<ModSample, kSampleCount> samples{};
  std::vector<ModPattern> patterns;
  std::vector<uint8_t> orders;  // song positions, 1..128 of them
};

// The file's bytes.
std::vector<uint8_t> WriteModule(const Module& module);

// Every broken rule as a line of text; none for a good file.
std::vector<std::string> CheckModule(const std::vector<uint8_t>& bytes);
