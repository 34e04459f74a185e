#include "implode/implode.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

struct Format {
  int low_bits = 6;
  int window = 4096;
  int min_match = 2;
  int max_match = 320;
  bool three_trees = false;
};

Format FormatOf(uint16_t flags) {
  Format f;
  f.low_bits = (flags & 2) != 0 ? 7 : 6;
  f.window = (flags & 2) != 0 ? 8192 : 4096;
  f.three_trees = (flags & 4) != 0;
  f.min_match = f.three_trees ? 3 : 2;
  f.max_match = f.min_match + 63 + 255;
  return f;
}

// One step of a parse: a literal (length 1) or a match of length bytes that
// begins distance bytes back (1..window).
struct Step {
  uint16_t length = 1;
  uint16_t distance = 0;
};

struct CodeLengths {
  uint8_t literal[256] = {};
  uint8_t length[64] = {};
  uint8_t distance[64] = {};
};

// The matches at one position, by increasing length, each with the nearest
// distance that reaches that length.
struct Match {
  uint16_t length = 0;
  uint16_t distance = 0;
};

struct MatchTable {
  std::vector<uint32_t> first;  // position p has matches[first[p] .. first[p + 1])
  std::vector<Match> matches;
};

constexpr int kMaxChain = 4096;
constexpr int kRounds = 4;

// Hash chains over min_match bytes. The input is searched as if a window of
// zero bytes stood before it: the decoder's window starts zeroed, so matches
// may reach back before the first byte.
MatchTable FindMatches(std::span<const uint8_t> input, const Format& f) {
  const int n = int(input.size());
  const int w = f.window;
  std::vector<uint8_t> data(size_t(w + n), 0);
  std::copy(input.begin(), input.end(), data.begin() + w);
  const int end = w + n;
  auto key = [&](int p) {
    const uint32_t k = uint32_t(data[size_t(p)]) << 8 | data[size_t(p + 1)];
    return f.min_match == 2 ? k : (k * 2654435761u ^ data[size_t(p + 2)] * 40503u) >> 16;
  };
  std::vector<int32_t> head(65536, -1);
  std::vector<int32_t> previous(size_t(end), -1);
  auto insert = [&](int p) {
    if (p + f.min_match > end) return;
    const uint32_t k = key(p) & 0xFFFF;
    previous[size_t(p)] = head[k];
    head[k] = p;
  };
  for (int p = 0; p < w; ++p) insert(p);

  MatchTable table;
  table.first.resize(size_t(n) + 1);
  for (int p = w; p < end; ++p) {
    table.first[size_t(p - w)] = uint32_t(table.matches.size());
    const int limit = std::min(f.max_match, end - p);
    if (limit >= f.min_match) {
      int best = f.min_match - 1;
      int depth = 0;
      for (int q = head[key(p) & 0xFFFF]; q >= 0 && p - q <= w && depth < kMaxChain;
           q = previous[size_t(q)], ++depth) {
        if (data[size_t(q + best)] != data[size_t(p + best)]) continue;
        int length = 0;
        while (length < limit && data[size_t(q + length)] == data[size_t(p + length)]) ++length;
        if (length > best) {
          table.matches.push_back({uint16_t(length), uint16_t(p - q)});
          best = length;
          if (length == limit) break;
        }
      }
    }
    insert(p);
  }
  table.first[size_t(n)] = uint32_t(table.matches.size());
  return table;
}

std::vector<Step> GreedyParse(const MatchTable& table, int n) {
  std::vector<Step> parse;
  for (int p = 0; p < n;) {
    Step step;
    if (table.first[size_t(p) + 1] > table.first[size_t(p)]) {
      const Match& longest = table.matches[table.first[size_t(p) + 1] - 1];
      step = {longest.length, longest.distance};
    }
    parse.push_back(step);
    p += step.length;
  }
  return parse;
}

int LengthCode(const Format& f, int length) {
  return std::min(length - f.min_match, 63);
}

int LiteralBits(const Format& f, const CodeLengths& codes, uint8_t byte) {
  return f.three_trees ? 1 + codes.literal[byte] : 9;
}

int MatchBits(const Format& f, const CodeLengths& codes, int length, int distance) {
  const int code = LengthCode(f, length);
  return 1 + f.low_bits + codes.distance[(distance - 1) >> f.low_bits] + codes.length[code] +
         (code == 63 ? 8 : 0);
}

// The cheapest parse for the given code lengths. The states are (position,
// bit count mod 8): the last step must take a bit from a byte after the one
// it begins in, so that the decoder's end test falls on it (see WriteItem).
// The trees fill whole bytes, so the bit count of the symbols alone gives
// the phase. Returns an empty parse when no ending fits.
std::vector<Step> OptimalParse(std::span<const uint8_t> input, const MatchTable& table,
                               const Format& f, const CodeLengths& codes) {
  const int n = int(input.size());
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  struct Back {
    uint32_t from = 0;
    Step step;
  };
  std::vector<uint32_t> cost(size_t(n + 1) * 8, kNone);
  std::vector<Back> back(size_t(n + 1) * 8);
  cost[0] = 0;
  auto relax = [&](int p, int phase, uint32_t bits_so_far, Step step, int bits) {
    const int q = p + step.length;
    if (q == n && phase + bits <= 8) return;
    const size_t state = size_t(q) * 8 + size_t((phase + bits) & 7);
    if (bits_so_far + uint32_t(bits) < cost[state]) {
      cost[state] = bits_so_far + uint32_t(bits);
      back[state] = {uint32_t(p * 8 + phase), step};
    }
  };
  for (int p = 0; p < n; ++p) {
    for (int phase = 0; phase < 8; ++phase) {
      const uint32_t c = cost[size_t(p) * 8 + size_t(phase)];
      if (c == kNone) continue;
      relax(p, phase, c, Step{}, LiteralBits(f, codes, input[size_t(p)]));
      int shorter = f.min_match - 1;
      for (uint32_t i = table.first[size_t(p)]; i < table.first[size_t(p) + 1]; ++i) {
        const Match& m = table.matches[i];
        for (int length = shorter + 1; length <= m.length; ++length) {
          relax(p, phase, c, Step{uint16_t(length), m.distance},
                MatchBits(f, codes, length, m.distance));
        }
        shorter = m.length;
      }
    }
  }
  size_t best = 0;
  for (int phase = 0; phase < 8; ++phase) {
    const size_t state = size_t(n) * 8 + size_t(phase);
    if (cost[state] != kNone && (best == 0 || cost[state] < cost[best])) best = state;
  }
  std::vector<Step> parse;
  for (size_t state = best; state != 0; state = back[state].from) parse.push_back(back[state].step);
  std::reverse(parse.begin(), parse.end());
  return parse;
}

// Optimal code lengths of at most 16 bits for every symbol, unused ones
// included, by package-merge; the code is complete.
void LimitedLengths(const uint32_t* weight, int n, uint8_t* lengths) {
  constexpr int kLimit = 16;
  struct Item {
    uint64_t weight = 0;
    int symbol = -1;  // a leaf, or -1: a package of items a and b one level down
    int a = 0;
    int b = 0;
  };
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return weight[x] < weight[y]; });
  std::vector<Item> leaves;
  for (int s : order) leaves.push_back({weight[s], s, 0, 0});
  std::vector<std::vector<Item>> levels(kLimit);
  levels[0] = leaves;
  for (int level = 1; level < kLimit; ++level) {
    const std::vector<Item>& below = levels[size_t(level - 1)];
    std::vector<Item> packages;
    for (size_t i = 0; i + 1 < below.size(); i += 2) {
      packages.push_back({below[i].weight + below[i + 1].weight, -1, int(i), int(i + 1)});
    }
    std::vector<Item>& merged = levels[size_t(level)];
    std::merge(leaves.begin(), leaves.end(), packages.begin(), packages.end(),
               std::back_inserter(merged),
               [](const Item& x, const Item& y) { return x.weight < y.weight; });
  }
  std::fill(lengths, lengths + n, uint8_t(0));
  struct Counter {
    const std::vector<std::vector<Item>>& levels;
    uint8_t* lengths;
    void Count(int level, int index) const {
      const Item& item = levels[size_t(level)][size_t(index)];
      if (item.symbol >= 0) {
        ++lengths[item.symbol];
      } else {
        Count(level - 1, item.a);
        Count(level - 1, item.b);
      }
    }
  };
  const Counter counter{levels, lengths};
  for (int i = 0; i < 2 * n - 2; ++i) counter.Count(kLimit - 1, i);
}

// Code lengths from the frequencies of a parse. A literal given as forced
// is treated as unused, which gives it one of the longest codes.
CodeLengths LengthsFor(std::span<const uint8_t> input, const std::vector<Step>& parse,
                       const Format& f, int forced_literal) {
  uint32_t literal[256] = {};
  uint32_t length[64] = {};
  uint32_t distance[64] = {};
  size_t p = 0;
  for (const Step& step : parse) {
    if (step.length == 1) {
      ++literal[input[p]];
    } else {
      ++length[LengthCode(f, step.length)];
      ++distance[(step.distance - 1) >> f.low_bits];
    }
    p += step.length;
  }
  if (forced_literal >= 0) literal[forced_literal] = 0;
  CodeLengths codes;
  LimitedLengths(literal, 256, codes.literal);
  LimitedLengths(length, 64, codes.length);
  LimitedLengths(distance, 64, codes.distance);
  return codes;
}

struct BitWriter {
  std::vector<uint8_t> bytes;
  uint64_t bit_count = 0;

  // value's k low bits, bit 0 first, as the decoder's ReadBits takes them.
  void Put(uint32_t value, int k) {
    for (int i = 0; i < k; ++i) {
      if (bit_count % 8 == 0) bytes.push_back(0);
      bytes.back() = uint8_t(bytes.back() | ((value >> i) & 1) << (bit_count % 8));
      ++bit_count;
    }
  }
  // A tree code, most significant bit first, as the decoder walks the tree.
  void PutCode(uint16_t code, int length) {
    for (int bit = length - 1; bit >= 0; --bit) Put(uint32_t(code >> bit) & 1, 1);
  }
};

// The codes the decoder gives the lengths: ordered by (length, symbol), the
// longest code all zeros, counting up towards the shortest.
void AssignCodes(const uint8_t* lengths, int n, uint16_t* codes) {
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return lengths[x] < lengths[y]; });
  uint16_t code = 0;
  uint16_t increment = 0;
  int last_length = 0;
  for (int i = n - 1; i >= 0; --i) {
    const int s = order[size_t(i)];
    code = uint16_t(code + increment);
    if (lengths[s] != last_length) {
      last_length = lengths[s];
      increment = uint16_t(1u << (16 - last_length));
    }
    codes[s] = uint16_t(code >> (16 - lengths[s]));
  }
}

// A tree as the format stores it: the count of description bytes less one,
// then bytes of (repeat - 1) << 4 | (length - 1).
void PutTree(BitWriter& out, const uint8_t* lengths, int n) {
  std::vector<uint8_t> description;
  for (int i = 0; i < n;) {
    int run = 1;
    while (i + run < n && run < 16 && lengths[i + run] == lengths[i]) ++run;
    description.push_back(uint8_t((run - 1) << 4 | (lengths[i] - 1)));
    i += run;
  }
  out.Put(uint32_t(description.size() - 1), 8);
  for (uint8_t byte : description) out.Put(byte, 8);
}

// The item for a parse, or nothing when its ending does not fit the end
// test. The decoder stops after the step during which it fetches byte
// N - 1 of N, which it does once 8 (N - 1) bits are taken. So with B the
// bit count after the last step and A the count before it, N - 1 must lie
// in (A / 8, B / 8]. We write N = B / 8 rounded up, the bytes that hold all
// bits, which Info-ZIP also expects; that fits when the last step takes at
// least one bit from a byte after the one it begins in.
std::vector<uint8_t> WriteItem(std::span<const uint8_t> input, const std::vector<Step>& parse,
                               const Format& f, const CodeLengths& lengths, uint16_t flags) {
  uint16_t literal_codes[256] = {};
  uint16_t length_codes[64] = {};
  uint16_t distance_codes[64] = {};
  AssignCodes(lengths.literal, 256, literal_codes);
  AssignCodes(lengths.length, 64, length_codes);
  AssignCodes(lengths.distance, 64, distance_codes);
  BitWriter out;
  if (f.three_trees) PutTree(out, lengths.literal, 256);
  PutTree(out, lengths.length, 64);
  PutTree(out, lengths.distance, 64);
  uint64_t before_last = 0;
  size_t p = 0;
  for (const Step& step : parse) {
    before_last = out.bit_count;
    if (step.length == 1) {
      out.Put(1, 1);
      const uint8_t byte = input[p];
      if (f.three_trees) {
        out.PutCode(literal_codes[byte], lengths.literal[byte]);
      } else {
        out.Put(byte, 8);
      }
    } else {
      const int code = LengthCode(f, step.length);
      const int d = step.distance - 1;
      const int high = d >> f.low_bits;
      out.Put(0, 1);
      out.Put(uint32_t(d), f.low_bits);
      out.PutCode(distance_codes[high], lengths.distance[high]);
      out.PutCode(length_codes[code], lengths.length[code]);
      if (code == 63) out.Put(uint32_t(step.length - f.min_match - 63), 8);
    }
    p += step.length;
  }
  const uint64_t size = (out.bit_count + 7) / 8;
  if (parse.size() > 1 && before_last / 8 + 1 >= size) return {};
  if (size > 65535) throw std::invalid_argument("implode: the stream exceeds 65535 bytes");
  out.bytes.resize(size, 0);
  std::vector<uint8_t> item = {uint8_t(flags), uint8_t(flags >> 8)};
  item.insert(item.end(), out.bytes.begin(), out.bytes.end());
  return item;
}

void CheckInput(std::span<const uint8_t> input) {
  if (input.empty() || input.size() > 65535) {
    throw std::invalid_argument("implode: the input must be 1..65535 bytes");
  }
}

// The greedy item; when its last step is a short literal that stays inside
// the byte it begins in, that literal's code is made one of the longest.
std::vector<uint8_t> GreedyItem(std::span<const uint8_t> input, const MatchTable& table,
                                const Format& f, uint16_t flags, CodeLengths& lengths) {
  const std::vector<Step> parse = GreedyParse(table, int(input.size()));
  lengths = LengthsFor(input, parse, f, -1);
  std::vector<uint8_t> item = WriteItem(input, parse, f, lengths, flags);
  if (item.empty()) {
    lengths = LengthsFor(input, parse, f, input.back());
    item = WriteItem(input, parse, f, lengths, flags);
  }
  if (item.empty()) throw std::logic_error("implode: no ending fits the end test");
  return item;
}

}  // namespace

std::vector<uint8_t> ImplodeGreedy(std::span<const uint8_t> input, uint16_t flags) {
  CheckInput(input);
  const Format f = FormatOf(flags);
  CodeLengths lengths;
  return GreedyItem(input, FindMatches(input, f), f, flags, lengths);
}

std::vector<uint8_t> Implode(std::span<const uint8_t> input, uint16_t flags) {
  CheckInput(input);
  const Format f = FormatOf(flags);
  const MatchTable table = FindMatches(input, f);
  CodeLengths lengths;
  std::vector<uint8_t> best = GreedyItem(input, table, f, flags, lengths);
  auto keep = [&](std::vector<uint8_t> item) {
    if (!item.empty() && item.size() < best.size()) best = std::move(item);
  };
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<Step> parse = OptimalParse(input, table, f, lengths);
    if (parse.empty()) break;
    keep(WriteItem(input, parse, f, lengths, flags));
    lengths = LengthsFor(input, parse, f, -1);
    keep(WriteItem(input, parse, f, lengths, flags));
  }
  return best;
}
