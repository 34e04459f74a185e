/*
 * Makes byte vectors of a requested length by fixed arithmetic, so every run of the tests sees the
 * same data. The text, binary and run makers append whole pieces until the length is reached and
 * then cut the surplus, while the random maker fills a vector of the exact size. TestInputs
 * gathers their results with some tiny hand-written inputs, each under a name that the tests print
 * when a check fails.
 */
#pragma once
// Inputs for the encoder's tests: text, structured binary, long runs and
// random bytes, made from a fixed seed.
#include <cstdint>
#include <string>
#include <vector>

struct TestInput {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> TextBytes(size_t size) {
  static const char* const kWords[] = {"the",    "Quasar", "Crack", "Team", "released", "a",
                                       "flight", "sim",    "in",    "May",  "VOK",      "issue",
                                       "score",  "of",     "sound", "and",  "game",     "\r\n"};
  std::vector<uint8_t> out;
  uint32_t seed = 12345;
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    // The word is picked from the upper bits, since the low bits of such a generator repeat after
    // short periods. The 18 must match the number of entries in kWords.
    const std::string word = kWords[(seed >> 16) % 18];
    out.insert(out.end(), word.begin(), word.end());
    out.push_back(' ');
  }
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> BinaryBytes(size_t size) {
  std::vector<uint8_t> out;
  // Each step adds a four-byte record: a 16-bit counter, a byte of its square and a marker that is
  // 0xFF at every seventh. Step 7 gives 07 00 06 FF, as 49 >> 3 is 6.
  for (uint32_t i = 0; out.size() < size; ++i) {
    out.push_back(uint8_t(i));
    out.push_back(uint8_t(i >> 8));
    out.push_back(uint8_t((i * i) >> 3));
    out.push_back(uint8_t(i % 7 == 0 ? 0xFF : 0));
  }
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> RunBytes(size_t size) {
  std::vector<uint8_t> out;
  // Run lengths vary from 1 to 700: first one 0, then 38 bytes of 131, 75 of 132 and 112 of 0.
  for (uint32_t i = 0; out.size() < size; ++i)
    out.insert(out.end(), 1 + (i * 37) % 700, uint8_t(i % 3 == 0 ? 0 : 130 + i % 5));
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> RandomBytes(size_t size) {
  std::vector<uint8_t> out(size);
  uint32_t seed = 99;
  for (uint8_t& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  return out;
}

// The smallest inputs lie around the shortest match, which is 2 or 3 bytes depending on the flags.
inline std::vector<TestInput> TestInputs() {
  return {{"one byte", {0x41}},           {"two zero bytes", {0, 0}},
          {"three bytes", {1, 2, 3}},     {"short text", TextBytes(100)},
          {"text", TextBytes(8000)},      {"binary", BinaryBytes(5000)},
          {"runs", RunBytes(5000)},       {"random", RandomBytes(3000)},
          {"random byte", RandomBytes(1)}};
}
