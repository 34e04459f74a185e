#include "embedded/explode.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The bit reader: the current byte, how many of its bits are not taken yet,
// and how many compressed bytes have been fetched so far.
struct BitReader {
  const uint8_t* source = nullptr;
  uint16_t size = 0;
  uint8_t current = 0;
  uint8_t bits_left = 0;
  uint32_t fetch_count = 0;
};

// A node slot: the child taken on a 0 bit, then the one taken on a 1 bit. A
// reference below n is a symbol, n or more another slot, 0xFFFF empty.
struct NodeSlot {
  uint16_t child[2] = {};
};

// n symbols in 2n slots; the root is slot 2n-1.
struct ShannonFanoTree {
  NodeSlot* slots = nullptr;
  uint16_t n = 0;
};

struct CodeEntry {
  uint8_t length = 0;
  uint8_t symbol = 0;
  uint16_t code = 0;
};

constexpr uint16_t kEmpty = 0xFFFF;

BitReader Bits;
uint8_t Window[8192] = {};
NodeSlot LiteralSlots[512] = {};
NodeSlot LengthSlots[128] = {};
NodeSlot DistanceSlots[128] = {};
CodeEntry CodeList[256] = {};
const ShannonFanoTree LiteralTree = {LiteralSlots, 256};
const ShannonFanoTree LengthTree = {LengthSlots, 64};
const ShannonFanoTree DistanceTree = {DistanceSlots, 64};

// Past the last compressed byte the fetch supplies zero bits; the count
// still goes up, since the end test counts fetches.
void FetchByte() {
  Bits.current = Bits.fetch_count < Bits.size ? Bits.source[Bits.fetch_count] : 0;
  Bits.bits_left = 8;
  ++Bits.fetch_count;
}

// k bits (1..8) from the low end of the current byte, the first one taken
// as bit 0. The next byte is fetched as soon as the last bit is taken.
uint8_t ReadBits(int k) {
  uint8_t value = 0;
  for (int i = 0; i < k; ++i) {
    value = uint8_t(value | (Bits.current & 1) << i);
    Bits.current = uint8_t(Bits.current >> 1);
    if (--Bits.bits_left == 0) FetchByte();
  }
  return value;
}

bool OrderedAfter(const CodeEntry& a, const CodeEntry& b) {
  return a.length != b.length ? a.length > b.length : a.symbol > b.symbol;
}

// Follows the code from its most significant bit down, giving each empty
// child on the way the next free slot. An entry whose path runs into a leaf
// or that finds no free slot left (a conflicting or oversubscribed code) is
// left out, so that the slots always stay inside the tree.
void InsertCode(const ShannonFanoTree& tree, const CodeEntry& entry, uint16_t& next_free) {
  uint16_t node = uint16_t(2 * tree.n - 1);
  for (int bit = entry.length - 1; bit >= 1; --bit) {
    uint16_t& child = tree.slots[node].child[(entry.code >> bit) & 1];
    if (child == kEmpty) {
      if (next_free <= tree.n) return;
      child = next_free--;
    } else if (child < tree.n) {
      return;
    }
    node = child;
  }
  tree.slots[node].child[entry.code & 1] = entry.symbol;
}

void ReadTree(const ShannonFanoTree& tree) {
  const int description_bytes = ReadBits(8) + 1;
  int count = 0;
  for (int i = 0; i < description_bytes; ++i) {
    const uint8_t byte = ReadBits(8);
    const int repeat = (byte >> 4) + 1;
    for (int r = 0; r < repeat; ++r) {
      // Lengths for symbols past n have no symbol to go to and are dropped.
      if (count < tree.n) {
        CodeList[count] = {uint8_t((byte & 15) + 1), uint8_t(count), 0};
        ++count;
      }
    }
  }
  // Ascending by length, equal lengths ascending by symbol.
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < count; ++i) {
      for (int j = i - gap; j >= 0 && OrderedAfter(CodeList[j], CodeList[j + gap]); j -= gap) {
        const CodeEntry swap = CodeList[j];
        CodeList[j] = CodeList[j + gap];
        CodeList[j + gap] = swap;
      }
    }
  }
  // Codes from the longest one (all zeros) back to the shortest; within one
  // length the highest symbol gets the smallest code.
  uint16_t code = 0;
  uint16_t increment = 0;
  uint8_t last_length = 0;
  uint16_t next_free = uint16_t(2 * tree.n - 2);
  for (int i = count - 1; i >= 0; --i) {
    CodeEntry& entry = CodeList[i];
    code = uint16_t(code + increment);
    if (entry.length != last_length) {
      last_length = entry.length;
      increment = uint16_t(1u << (16 - entry.length));
    }
    entry.code = uint16_t(code >> (16 - entry.length));
    InsertCode(tree, entry, next_free);
  }
}

// One bit per step from the root, the first bit matching the code's most
// significant bit. A child without a code (a malformed tree) decodes as 0.
uint16_t DecodeSymbol(const ShannonFanoTree& tree) {
  uint16_t node = uint16_t(2 * tree.n - 1);
  do {
    node = tree.slots[node].child[ReadBits(1)];
    if (node == kEmpty) return 0;
  } while (node >= tree.n);
  return node;
}

}  // namespace

uint16_t Explode(const uint8_t* source, uint8_t* destination, uint16_t destination_size,
                 uint16_t compressedSize) {
  Bits = {source, compressedSize, 0, 0, 0};
  FetchByte();
  const uint16_t flags = uint16_t(source[-2] | source[-1] << 8);
  const bool large_window = (flags & 2) != 0;
  const bool three_trees = (flags & 4) != 0;
  const uint16_t window_mask = large_window ? 8191 : 4095;
  const int low_distance_bits = large_window ? 7 : 6;
  const uint16_t min_match = three_trees ? 3 : 2;
  std::memset(Window, 0, sizeof Window);
  const NodeSlot empty = {{kEmpty, kEmpty}};
  std::fill(std::begin(LiteralSlots), std::end(LiteralSlots), empty);
  std::fill(std::begin(LengthSlots), std::end(LengthSlots), empty);
  std::fill(std::begin(DistanceSlots), std::end(DistanceSlots), empty);
  if (three_trees) ReadTree(LiteralTree);
  ReadTree(LengthTree);
  ReadTree(DistanceTree);

  uint16_t count = 0;
  uint16_t position = 0;
  while (count < destination_size) {
    if (ReadBits(1) == 1) {
      const uint8_t byte = three_trees ? uint8_t(DecodeSymbol(LiteralTree)) : ReadBits(8);
      destination[count++] = byte;
      Window[position] = byte;
      position = uint16_t((position + 1) & window_mask);
    } else {
      const uint16_t low = ReadBits(low_distance_bits);
      const uint16_t high = DecodeSymbol(DistanceTree);
      const uint16_t d = uint16_t(high << low_distance_bits | low);
      uint16_t length = DecodeSymbol(LengthTree);
      if (length == 63) length = uint16_t(length + ReadBits(8));
      length = uint16_t(length + min_match);
      // Before the first output byte the source reads the zeroed window.
      uint16_t from = uint16_t((position - d - 1) & window_mask);
      for (; length > 0 && count < destination_size; --length) {
        const uint8_t byte = Window[from];
        destination[count++] = byte;
        Window[position] = byte;
        position = uint16_t((position + 1) & window_mask);
        from = uint16_t((from + 1) & window_mask);
      }
    }
    // The end test: stop once the last compressed byte has been fetched.
    if (Bits.fetch_count >= compressedSize) break;
  }
  return count;
}
