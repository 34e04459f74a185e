#pragma once
// Hand-made Imploding items for the decoder's tests: bits are put as the
// decoder takes them (low end of each byte first), tree codes most
// significant bit first. The uniform trees give every literal 8 bits (the
// code of byte b is 255 - b) and every length and distance symbol 6 bits
// (the code of s is 63 - s).
#include <cstdint>
#include <vector>

struct StreamBuilder {
  explicit StreamBuilder(uint16_t flags_word)
      : flags(flags_word), item{uint8_t(flags_word), uint8_t(flags_word >> 8)} {}

  uint16_t flags;
  std::vector<uint8_t> item;  // the flags word, then the compressed bytes
  uint64_t bit_count = 0;

  bool ThreeTrees() const { return (flags & 4) != 0; }
  int LowBits() const { return (flags & 2) != 0 ? 7 : 6; }
  uint16_t CompressedSize() const { return uint16_t(item.size() - 2); }

  void Put(uint32_t value, int k) {
    for (int i = 0; i < k; ++i) {
      if (bit_count % 8 == 0) item.push_back(0);
      item.back() = uint8_t(item.back() | ((value >> i) & 1) << (bit_count % 8));
      ++bit_count;
    }
  }
  void PutCode(uint32_t code, int length) {
    for (int bit = length - 1; bit >= 0; --bit) Put((code >> bit) & 1, 1);
  }
  void UniformTrees() {
    if (ThreeTrees()) {
      Put(15, 8);
      for (int i = 0; i < 16; ++i) Put(0xF7, 8);  // 16 times 16 symbols of 8 bits
    }
    for (int tree = 0; tree < 2; ++tree) {
      Put(3, 8);
      for (int i = 0; i < 4; ++i) Put(0xF5, 8);  // 4 times 16 symbols of 6 bits
    }
  }
  // With the uniform trees.
  void Literal(uint8_t byte) {
    Put(1, 1);
    if (ThreeTrees()) {
      PutCode(255u - byte, 8);
    } else {
      Put(byte, 8);
    }
  }
  void Match(uint32_t d, uint32_t length_code, uint32_t extra = 0) {
    Put(0, 1);
    Put(d, LowBits());
    PutCode(63u - (d >> LowBits()), 6);
    PutCode(63u - length_code, 6);
    if (length_code == 63) Put(extra, 8);
  }
};
