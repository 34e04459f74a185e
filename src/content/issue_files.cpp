/*
 * Turns one record of the issue's index into a finished review page. LoadReview reads the record
 * into CurrentReview, resolves its type and group numbers through the name tables, writes the
 * labelled header lines, then reads the review text in one block and appends it trimmed, with two
 * closing lines. PageLineCount follows the last line placed, so the text and the closing lines
 * depend on the header being done first. The record, the page and the text block are shared
 * globals: each call replaces the review before it.
 */
#include "content/issue_files.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "pc/dos.h"

namespace {

// The text must fit in 35 characters, as nothing here shortens it.
constexpr PString<35> Name(std::string_view text) {
  PString<35> s;
  s.length = uint8_t(text.size());
  for (size_t i = 0; i < text.size(); ++i) s.chars[i] = text[i];
  return s;
}

// The review text of one page, read in one block.
char TextBlock[kMaxReviewLines][kTextLineBytes] = {};

void SetLine(int line, const std::string& text) {
  PageBuffer[line].Assign(text);
}

// [colour 1] label [colour 4] value: the form of every labelled header line.
std::string Labelled(std::string_view label, std::string_view value) {
  return ColourEscape(1) + std::string(label) + ColourEscape(4) + std::string(value);
}

}  // namespace

// Both name tables are filled during static initialisation, so initialisers in other source files
// can't count on their contents.
const std::array<GroupNames, kGroupCount + 1> GroupTable = [] {
  std::array<GroupNames, kGroupCount + 1> table;
  for (int g = 0; g <= kGroupCount; ++g) {
    table[g] = {Name(kGroupNameTexts[g].short_name), Name(kGroupNameTexts[g].long_name)};
  }
  return table;
}();

const std::array<PString<35>, kGameTypeCount + 1> GameTypeNames = [] {
  std::array<PString<35>, kGameTypeCount + 1> table;
  for (int t = 0; t <= kGameTypeCount; ++t) table[t] = Name(kGameTypeNameTexts[t]);
  return table;
}();

// Their power-on values are set by ResetProgramState (shell/program_state.h).
ReviewRecord CurrentReview;
PString<kPageColumns> PageBuffer[kPageLines + 1];
uint8_t PageLineCount = 0;
uint8_t LinesPerPage = 0;

// Number 0 has a table entry but is not tracked, so LoadReview shows the record's own group text
// for it.
bool IsTrackedGroup(uint8_t group_number) {
  return group_number >= 1 && group_number <= kGroupCount;
}
bool IsListedType(uint8_t type_number) {
  return type_number >= 1 && type_number <= kGameTypeCount;
}

// The first operand's conversion makes the whole sum a double, so halving keeps the .5. Categories
// 8, 7, 6 and 8 give 14.5; bonus 2, penalty 1 and quality 5 make it 20.5, and a zip size of
// 1000000 adds 2 for 22.5.
double GameScore(const ReviewRecord& record) {
  const double categories =
      double(record.playability) + record.graphics + record.originality + record.sound_score;
  return categories / 2 + record.bonus - record.penalty + record.quality +
         double(record.zip_size) / 500000;
}

// Scans back from column 50, so columns 51 to 60 never count. Zero bytes before the last shown
// character stay in the result, and a blank line gives an empty string.
std::string TrimReviewLine(const char line[kTextLineBytes]) {
  for (int column = kShownLineColumns; column >= 1; --column) {
    const char c = line[column - 1];
    if (c != '\0' && c != ' ') return std::string(line, size_t(column));
  }
  return {};
}

void LoadReview(uint8_t n) {
  pc::DosFile index;
  // The record size passed here makes the seek count whole records: review 3 starts at byte 3 *
  // 403 = 1209.
  pc::IoCheck(pc::FileOpen(index, kIssueIndexName, sizeof(ReviewRecord)));
  pc::IoCheck(pc::FileSeek(index, n));
  pc::IoCheck(pc::FileRead(index, &CurrentReview, 1));
  pc::IoCheck(pc::FileClose(index));
  const ReviewRecord& r = CurrentReview;
  const double score = GameScore(r);

  const std::string type_name =
      IsListedType(r.type_number) ? GameTypeNames[r.type_number].Str() : r.type_text.Str();
  const std::string group_name = IsTrackedGroup(r.group_number)
                                     ? GroupTable[r.group_number].short_name.Str()
                                     : r.group_text.Str();
  SetLine(1, Labelled("Game Name:", std::string{char(kStyleEscape), '2'} + r.game_name.Str()));
  SetLine(3, Labelled("Game Type: ", type_name));
  SetLine(4, Labelled("File Name/Size: ", r.file_name_size.View()));
  SetLine(5, Labelled("Group/Dist./Date: ", group_name + "/" + r.distributor_date.Str()));
  SetLine(6, Labelled("Installed Size: ", FormatThousands(r.installed_size) + " bytes"));
  SetLine(7, Labelled("Zip Size: ", FormatThousands(r.zip_size) + " bytes"));
  SetLine(8, Labelled("Installation Notes: ", r.install_notes_1.View()));
  SetLine(9, std::string(24, ' ') + r.install_notes_2.Str());
  SetLine(10, Labelled("Sound: ", r.sound.View()));
  SetLine(11, Labelled("Video: ", r.video.View()));
  SetLine(12, Labelled("Docs: ", r.docs.View()));
  SetLine(13, Labelled("Cheats: ", r.cheats.View()));
  SetLine(14, Labelled("Game Score: ", FormatReal(score, 1)));
  SetLine(15, "  " + Labelled("Quality: ", FormatInteger(r.quality)) + "  " +
                  Labelled("Bonus: ", FormatInteger(r.bonus)) + "  " +
                  Labelled("Penalty: ", FormatInteger(r.penalty)));
  PageLineCount = 16;

  // A record that asks for more lines than the work buffer and the page hold
  // gets its first 105 lines; nothing beyond the buffers is touched.
  const uint16_t count =
      r.review_line_count <= kMaxReviewLines ? r.review_line_count : uint16_t(kMaxReviewLines);
  pc::DosFile text;
  pc::IoCheck(pc::FileOpen(text, kIssueTextName, kTextLineBytes));
  pc::IoCheck(pc::FileSeek(text, r.first_text_line));
  pc::IoCheck(pc::FileRead(text, TextBlock, count));
  pc::IoCheck(pc::FileClose(text));
  // Only the first count rows belong to this review; rows behind them may still hold an earlier
  // one's text.
  for (int i = 0; i < count; ++i) {
    ++PageLineCount;
    SetLine(PageLineCount, TrimReviewLine(TextBlock[i]));
  }

  // Skipping a line leaves the empty one. Three text lines fill 17 to 19 and put the closing lines
  // at 21 and 22; the full 105 end at 121 and close at 124, within the page's 125.
  PageLineCount = uint8_t(PageLineCount + 2);
  SetLine(PageLineCount, Labelled("Review Time: ", r.review_time.View()));
  ++PageLineCount;
  SetLine(PageLineCount, Labelled("Reviewed By: ", r.reviewer.View()));
}
