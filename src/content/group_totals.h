#pragma once
// The totals of the tracked groups in this issue: per group 1..14 the number
// of its releases, their byte total and their score total. The release lists
// fill them (menu/release_lists.h); the statistics and the group menus read
// them.
#include <cstdint>

struct GroupTotal {
  uint8_t release_count = 0;
  int32_t byte_total = 0;
  double score_total = 0;
};
extern GroupTotal GroupTotals[15];  // groups 1..14; "Other" has no entry

// The byte totals that groups 1 and 12 start from.
inline constexpr int32_t kPresetBytesGroup1 = 706238;
inline constexpr int32_t kPresetBytesGroup12 = 271358;

// Adds like the 32-bit registers of the machine: a sum past the range
// wraps around instead of being undefined.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
