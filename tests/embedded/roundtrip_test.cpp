// Our encoder against our decoder: every input comes back exactly, at every
// flags value, and the optimal parse is never worse than the greedy one.
#include <gtest/gtest.h>

#include <stdexcept>

#include "embedded/explode.h"
#include "implode/implode.h"
#include "test_data.h"

namespace {

// The buffer has the largest size a uint16_t can give, and is then cut to the count that Explode
// returns.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& item) {
  std::vector<uint8_t> out(65535, 0);
  out.resize(Explode(item.data() + 2, out.data(), uint16_t(out.size()), uint16_t(item.size() - 2)));
  return out;
}

TEST(Implode, EveryInputDecodesToExactlyItself) {
  for (const TestInput& input : TestInputs()) {
    for (uint16_t flags : {0, 2, 4, 6}) {
      const std::vector<uint8_t> optimal = Implode(input.bytes, flags);
      const std::vector<uint8_t> greedy = ImplodeGreedy(input.bytes, flags);
      ASSERT_EQ(optimal[0], flags);
      ASSERT_EQ(optimal[1], 0);
      EXPECT_EQ(Decode(optimal), input.bytes) << input.name << " flags " << flags;
      EXPECT_EQ(Decode(greedy), input.bytes) << input.name << " flags " << flags << " greedy";
      // Equal sizes are allowed: a one-byte input, for one, leaves the optimal parse nothing to
      // gain.
      EXPECT_LE(optimal.size(), greedy.size()) << input.name << " flags " << flags;
    }
  }
}

TEST(Implode, TheRestOfTheFlagsWordIsCarried) {
  // 0x8006 has a bit set besides 2 and 4. It must come out as the bytes 06 80, and the text must
  // still decode with it there.
  const std::vector<uint8_t> item = Implode(TextBytes(50), 0x8006);
  EXPECT_EQ(item[0], 0x06);
  EXPECT_EQ(item[1], 0x80);
  EXPECT_EQ(Decode(item), TextBytes(50));
}

TEST(Implode, RefusesInputsItCannotCarry) {
  // The limits are 1 and 65535 bytes: empty input is refused, and so is 65536, one more than the
  // decoder's 16-bit sizes can express.
  EXPECT_THROW(Implode({}, 0), std::invalid_argument);
  EXPECT_THROW(Implode(std::vector<uint8_t>(65536, 0), 0), std::invalid_argument);
}

}  // namespace
