#include "menu/release_lists.h"

#include <string>
#include <string_view>

#include "content/group_totals.h"
#include "content/issue_files.h"
#include "menu/menu_tree.h"
#include "pc/dos.h"

namespace {

void AppendRow(Menu& menu, std::string_view text, KeyCode key, uint8_t action, uint8_t argument) {
  if (menu.ItemCount >= kMenuItems) return;  // no room: the row is dropped
  ++menu.ItemCount;
  FillItem(menu.items[menu.ItemCount], text, key, action, argument);
}

}  // namespace

void BuildReleaseLists(uint8_t mode) {
  const uint8_t list_menu = ReviewsMenuBySort[mode];
  const bool by_group = mode == 1;
  const int listed = by_group ? kGroupCount : kGameTypeCount;  // items with a heading
  const int other_item = listed + 1;
  Menu& lists = Menus[list_menu];

  Menus[1].items[1].argument = list_menu;
  for (int m = 9; m <= kMenuCount; ++m) Menus[m] = Menu{};
  for (GroupTotal& total : GroupTotals) total = GroupTotal{};
  // Some groups start from the bytes of their releases in earlier issues.
  for (int g = 1; g <= kGroupCount; ++g)
    GroupTotals[g].byte_total = kGroupNameTexts[g].preset_bytes;

  // Opened in bytes rather than records so that a final partial record is
  // read short and stops the program instead of being left out unnoticed.
  pc::DosFile index;
  pc::IoCheck(pc::FileOpen(index, kIssueIndexName, 1));
  int32_t bytes = 0;
  pc::IoCheck(pc::FileSize(index, bytes));

  for (int i = 1; i <= listed; ++i) {
    const std::string name = by_group ? GroupTable[i].long_name.Str() : GameTypeNames[i].Str();
    Menu& list = Menus[lists.items[i].argument];
    AppendRow(list, std::string{char(kStyleEscape), '2'} + name, kTextRowKey, kActionNone, 0);
    AppendRow(list, "", kTextRowKey, kActionNone, 0);
  }

  int32_t n = 0;
  for (int32_t offset = 0; offset < bytes; offset += int32_t(sizeof(ReviewRecord)), ++n) {
    pc::IoCheck(pc::FileRead(index, &CurrentReview, sizeof(ReviewRecord)));
    const ReviewRecord& r = CurrentReview;
    const bool tracked = IsTrackedGroup(r.group_number);
    if (tracked) {
      GroupTotal& total = GroupTotals[r.group_number];
      ++total.release_count;
      total.byte_total = WrappingAdd(total.byte_total, r.zip_size);
      total.score_total += GameScore(r);
    }
    if (n > kMaxReviewNumber) continue;
    int item = other_item;
    if (by_group && tracked) item = r.group_number;
    if (!by_group && IsListedType(r.type_number)) item = r.type_number;
    const int heading_rows = item == other_item ? 0 : kListHeadingRows;
    Menu& list = Menus[lists.items[item].argument];
    const char label = RowLabel(list.ItemCount + 1 - heading_rows);
    AppendRow(list, std::string{label} + ") " + r.game_name.Str(), KeyCode(label), kActionPage,
              uint8_t(n));
  }
  pc::IoCheck(pc::FileClose(index));

  const char* notice =
      by_group ? "This group has not released any warez." : "No releases of this type.";
  for (int i = 1; i <= listed; ++i) {
    Menu& list = Menus[lists.items[i].argument];
    if (list.ItemCount == kListHeadingRows) AppendRow(list, notice, kTextRowKey, kActionNone, 0);
  }
  // Once hidden, the "Other" item stays hidden: a later call finds the count
  // already lowered and leaves it.
  if (lists.ItemCount == other_item && Menus[lists.items[other_item].argument].ItemCount == 0) {
    lists.ItemCount = uint8_t(listed);
  }
}
