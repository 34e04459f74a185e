/*
 * Ranks the fourteen groups by bytes or by score and lays the result out as page text. The two
 * public builders turn GroupTotals and the earlier figures into columns of sort keys and ready
 * texts, so the totals must have been gathered before. BuildTable then writes two rankings through
 * the same code, with a TableLayout supplying what differs between the tables.
 */
#include "content/statistics.h"

#include <string>

#include "content/group_totals.h"
#include "content/issue_files.h"

// Indexed by group number, slot 0 unused. The extern declarations in the header give these
// constants external linkage, which const alone would not.
const int32_t PreviousMeggage[15] = {};
const double PreviousScore[15] = {};

namespace {

// One ranking per table and pass: the key of each group and how its value
// is written.
struct Column {
  // A double holds each 32-bit byte total exactly, so one key type serves both tables and
  // SumOfBytes can cast back without loss.
  double keys[kGroupCount + 1] = {};
  std::string texts[kGroupCount + 1];
};

// The sum of the fourteen values, added up in rank order as the lines are
// written (for reals the order shows in the last digit), and its text.
using SumText = std::string (*)(const Column& column, const uint8_t ranking[kGroupCount + 1]);

// The dashes are one character longer than value_width, so the rule starts one column left of the
// values and ends level with them.
struct TableLayout {
  const char* title = "";
  const char* cumulative_title = "";
  int value_width = 0;
  const char* dashes = "";
  SumText sum_text = nullptr;
};

std::string SumOfBytes(const Column& column, const uint8_t ranking[kGroupCount + 1]) {
  int32_t sum = 0;
  for (int r = 1; r <= kGroupCount; ++r) sum = WrappingAdd(sum, int32_t(column.keys[ranking[r]]));
  return FormatThousands(sum);
}

std::string SumOfScores(const Column& column, const uint8_t ranking[kGroupCount + 1]) {
  double sum = 0;
  // Adds the unrounded scores and rounds once at the end.
  for (int r = 1; r <= kGroupCount; ++r) sum += column.keys[ranking[r]];
  return FormatReal(sum, 1);
}

// Largest first; equal keys are never exchanged.
void ExchangeSort(uint8_t ranking[kGroupCount + 1], const double keys[kGroupCount + 1]) {
  // Rank i swaps at once with each larger key found below it. Ties can still change places: keys
  // 5, 5, 9 for groups A, B, C end as C, B, A, because C's swap carries A past B. The starting
  // order therefore matters.
  for (int i = 1; i <= kGroupCount - 1; ++i) {
    for (int j = i; j <= kGroupCount; ++j) {
      if (keys[ranking[j]] > keys[ranking[i]]) {
        const uint8_t t = ranking[i];
        ranking[i] = ranking[j];
        ranking[j] = t;
      }
    }
  }
}

// A text wider than the column is kept whole, without padding.
std::string RightAligned(const TableLayout& layout, const std::string& value) {
  return PadToWidth(layout.value_width, int(value.size())) + value;
}

// Title on `first`, the fourteen ranks from first + 2, dashes and the sum.
void WriteRanking(const TableLayout& layout, const char* title, int first,
                  uint8_t ranking[kGroupCount + 1], const Column& column) {
  PageBuffer[first].Assign(ColourEscape(1) + title);
  ExchangeSort(ranking, column.keys);
  for (int r = 1; r <= kGroupCount; ++r) {
    const uint8_t g = ranking[r];
    const std::string name = GroupTable[g].long_name.Str();
    // The padding counts the bare name, without the escapes. Name field and colon take 34
    // characters, the indent of the sum below.
    PageBuffer[first + 1 + r].Assign(ColourEscape(4) + name + PadToWidth(32, int(name.size())) +
                                     ": " + ColourEscape(1) +
                                     RightAligned(layout, column.texts[g]));
  }
  PageBuffer[first + 16].Assign(std::string(33, ' ') + ColourEscape(4) + layout.dashes);
  PageBuffer[first + 17].Assign(std::string(34, ' ') + ColourEscape(1) +
                                RightAligned(layout, layout.sum_text(column, ranking)));
}

void BuildTable(const TableLayout& layout, const Column& issue, const Column& cumulative) {
  CurrentReview.game_name.Clear();
  uint8_t ranking[kGroupCount + 1] = {};
  for (int i = 1; i <= kGroupCount; ++i) ranking[i] = uint8_t(i);
  for (auto& line : PageBuffer) line.Clear();
  WriteRanking(layout, layout.title, 1, ranking, issue);
  // The cumulative ranking starts from the order the first sort left.
  WriteRanking(layout, layout.cumulative_title, 27, ranking, cumulative);
  // The second ranking starts at 27, the top of the second screen, and its sum stands 17 lines
  // further down.
  PageLineCount = 44;
}

}  // namespace

std::string PadToWidth(int width, int used) {
  return width > used ? std::string(size_t(width - used), ' ') : std::string();
}

void BuildSizeTable() {
  Column issue;
  Column cumulative;
  for (int g = 1; g <= kGroupCount; ++g) {
    const int32_t bytes = GroupTotals[g].byte_total;
    const int32_t total = WrappingAdd(PreviousMeggage[g], bytes);
    issue.keys[g] = bytes;
    issue.texts[g] = FormatThousands(bytes);
    cumulative.keys[g] = total;
    cumulative.texts[g] = FormatThousands(total);
  }
  BuildTable({"Total Meggage per Group this Issue", "Cumulative Meggage per Group", 11,
              "------------", &SumOfBytes},
             issue, cumulative);
}

void BuildScoreTable() {
  Column issue;
  Column cumulative;
  for (int g = 1; g <= kGroupCount; ++g) {
    const double score = GroupTotals[g].score_total;
    const double total = PreviousScore[g] + score;
    // Ranking uses the full value, so groups that show the same rounded score may still differ in
    // rank.
    issue.keys[g] = score;
    issue.texts[g] = FormatReal(score, 1);
    cumulative.keys[g] = total;
    cumulative.texts[g] = FormatReal(total, 1);
  }
  BuildTable({"Group Score for this Issue", "Cumulative Group Score", 5, "------", &SumOfScores},
             issue, cumulative);
}
