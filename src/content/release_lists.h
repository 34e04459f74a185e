#pragma once
// The release lists: menus 9..23 filled from vokissue.idx, grouped by
// releasing group (SortMode 1: menus 9..22 for groups 1..14, 23 for all
// others) or by type of game (SortMode 2: menus 9..17 for types 1..9, 18 for
// the others); and, in the same pass, the totals of every tracked group.
// Within a list, releases keep the order of their records.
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

// Rebuilds menus 9..23 and GroupTotals for mode 1 or 2 (the value just
// stored in SortMode), points "1) Reviews" at menu 7 or 8, and hides the
// "Other" item of that menu when its list is empty. Reads every record into
// CurrentReview. A list keeps at most the 16 rows a menu holds: rows beyond
// them are dropped (the releases still count in the totals). Records past
// review number 50 get no row, as no page shows them.
void BuildReleaseLists(uint8_t mode);

// Adds like the 32-bit registers of the machine: a sum past the range
// wraps around instead of being undefined.
int32_t WrappingAdd(int32_t a, int32_t b);
