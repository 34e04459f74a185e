#pragma once
// The totals of the tracked groups in this issue: per group 1.. the number
// of its releases, their byte total and their score total. The release lists
// fill them (menu/release_lists.h); the statistics and the group menus read
// them.
#include <cstdint>

#include "issue_data.h"

struct GroupTotal {
  uint8_t release_count = 0;
  int32_t byte_total = 0;
  double score_total = 0;
};
extern GroupTotal GroupTotals[kGroupCount + 1];  // groups 1..; "Other" has no entry

// Adds like the 32-bit registers of the machine: a sum past the range
// wraps around instead of being undefined.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
