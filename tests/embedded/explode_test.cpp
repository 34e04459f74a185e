// The decoder on hand-made items: matches into the fresh window, the
// longest match, the farthest distance, the end test and the destination's
// end.
#include "embedded/explode.h"

#include <gtest/gtest.h>

#include <vector>

#include "stream_builder.h"

namespace {

std::vector<uint8_t> Decode(const StreamBuilder& s, uint16_t capacity = 65535) {
  std::vector<uint8_t> out(capacity, 0);
  out.resize(Explode(s.item.data() + 2, out.data(), capacity, s.CompressedSize()));
  return out;
}

int MinMatch(uint16_t flags) {
  return (flags & 4) != 0 ? 3 : 2;
}

const uint16_t kAllFlags[] = {0, 2, 4, 6};

TEST(Explode, AFirstMatchCopiesTheZeroedWindow) {
  for (uint16_t flags : kAllFlags) {
    const uint32_t farthest = (flags & 2) != 0 ? 8191 : 4095;
    for (uint32_t d : {0u, 1u, 1000u, farthest}) {
      StreamBuilder s(flags);
      s.UniformTrees();
      s.Match(d, 5);
      s.Literal('x');
      std::vector<uint8_t> expected(size_t(5 + MinMatch(flags)), 0);
      expected.push_back('x');
      EXPECT_EQ(Decode(s), expected) << "flags " << flags << " d " << d;
    }
  }
}

TEST(Explode, LengthCode63WithExtra255IsTheLongestMatch) {
  for (uint16_t flags : kAllFlags) {
    StreamBuilder s(flags);
    s.UniformTrees();
    s.Literal('A');
    s.Match(0, 63, 255);
    s.Literal('B');
    const size_t copied = (flags & 4) != 0 ? 321 : 320;
    std::vector<uint8_t> expected(1 + copied, 'A');
    expected.push_back('B');
    EXPECT_EQ(Decode(s), expected) << "flags " << flags;
  }
}

TEST(Explode, Distance4095ReachesTheByte4096Back) {
  for (uint16_t flags : kAllFlags) {
    StreamBuilder s(flags);
    s.UniformTrees();
    std::vector<uint8_t> expected;
    for (int i = 0; i < 4096; ++i) {
      expected.push_back(uint8_t(i * 7 + 3));
      s.Literal(expected.back());
    }
    s.Match(4095, 1);
    s.Literal('z');
    for (int i = 0; i <= MinMatch(flags); ++i) expected.push_back(expected[size_t(i)]);
    expected.push_back('z');
    EXPECT_EQ(Decode(s), expected) << "flags " << flags;
  }
}

// Ten bytes of trees, then literals of 9 bits: literal i ends at bit
// 80 + 9 i. With N compressed bytes decoding stops after the first literal
// that ends at or past bit 8 (N - 1), where byte N - 1 is fetched.
TEST(Explode, TheEndTestFinishesTheSymbolUnderWayAndBeginsNoOther) {
  StreamBuilder whole(0);
  whole.UniformTrees();
  for (char c : std::string("abcdefgh")) whole.Literal(uint8_t(c));
  const struct {
    uint16_t size;
    const char* output;
  } cases[] = {{11, "a"}, {12, "a"}, {13, "ab"}, {14, "abc"}, {15, "abcd"}, {16, "abcde"}};
  for (const auto& c : cases) {
    StreamBuilder s = whole;
    s.item.resize(size_t(c.size) + 2);
    const std::vector<uint8_t> out = Decode(s);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.output) << "size " << c.size;
  }
}

TEST(Explode, TwoTreeLiteralsTakeNineBits) {
  StreamBuilder s(0);
  s.UniformTrees();
  for (char c : std::string("VOK")) s.Literal(uint8_t(c));
  ASSERT_EQ(s.bit_count, 80u + 27u);
  ASSERT_EQ(s.CompressedSize(), 14);
  const std::vector<uint8_t> out = Decode(s);
  EXPECT_EQ(std::string(out.begin(), out.end()), "VOK");
}

// A literal tree where 'A' has the only 1-bit code ("1"), byte 0 an 8-bit
// code and the other 254 bytes 9-bit codes: each 'A' is 2 bits, so one
// byte holds four of them, and the zero byte after it ends the stream.
TEST(Explode, ThreeTreeLiteralsAreTheFlagBitAndALiteralCode) {
  StreamBuilder s(4);
  const uint8_t literal_tree[] = {
      0x07,                    // byte 0: 8 bits
      0xF8, 0xF8, 0xF8, 0xF8,  // bytes 1..64: 9 bits
      0x00,                    // byte 65 'A': 1 bit
      0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8,
      0xD8,  // bytes 66..255: 190 of 9 bits
  };
  s.Put(sizeof literal_tree - 1, 8);
  for (uint8_t byte : literal_tree) s.Put(byte, 8);
  for (int tree = 0; tree < 2; ++tree) {
    s.Put(3, 8);
    for (int i = 0; i < 4; ++i) s.Put(0xF5, 8);
  }
  s.Put(0xFF, 8);  // four literals: flag 1, code 1
  s.Put(0x00, 8);
  const std::vector<uint8_t> out = Decode(s);
  EXPECT_EQ(std::string(out.begin(), out.end()), "AAAA");
}

TEST(Explode, OutputPastTheDestinationIsDroppedAndDecodingStops) {
  StreamBuilder s(0);
  s.UniformTrees();
  s.Literal('A');
  s.Match(0, 63, 255);
  s.Literal('B');
  for (uint16_t capacity : {1, 2, 100, 320}) {
    std::vector<uint8_t> out(400, 0xCC);
    EXPECT_EQ(Explode(s.item.data() + 2, out.data(), capacity, s.CompressedSize()), capacity);
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_EQ(out[i], i < capacity ? 'A' : 0xCC) << "capacity " << capacity << " byte " << i;
    }
  }
}

}  // namespace
