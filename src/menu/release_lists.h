#pragma once
// The release lists: menus 9..23 filled from vokissue.idx, grouped by
// releasing group (SortMode 1: menus 9..22 for groups 1..14, 23 for all
// others) or by type of game (SortMode 2: menus 9..17 for types 1..9, 18 for
// the others); and, in the same pass, the totals of every tracked group
// (content/group_totals.h). Within a list, releases keep the order of their
// records.
#include <cstdint>

#include "menu/menu_tree.h"

// A group's or type's list begins with its name and an empty row, so it
// has room for 14 releases; the "Other" list has no heading and room for 16.
inline constexpr int kListHeadingRows = 2;
inline constexpr int kListedReleases = kMenuItems - kListHeadingRows;
inline constexpr int kOtherReleases = kMenuItems;

// Rebuilds menus 9..23 and GroupTotals for mode 1 or 2 (the value just
// stored in SortMode), points "1) Reviews" at menu 7 or 8, and hides the
// "Other" item of that menu when its list is empty. Reads every record into
// CurrentReview. A list keeps at most the 16 rows a menu holds: rows beyond
// them are dropped (the releases still count in the totals). Records past
// review number 50 get no row, as no page shows them.
void BuildReleaseLists(uint8_t mode);
