#pragma once
// The issue's two data files and the review page built from them.
//
// vokissue.idx: 403-byte ReviewRecords, no header; record n is review n.
// vokissue.txt: 60-byte raw text lines, no header, padded with 0x00 or
// spaces; only columns 1..50 are ever shown.
//
// LoadReview reads one record into CurrentReview and builds its page in
// PageBuffer: 16 header lines, the review text from line 17, one empty line,
// "Review Time" and "Reviewed By". Every failure of the files (missing,
// short, a seek past the end) stops the program with its DOS error code.
// Nothing stays open or cached between calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "issue_data.h"
#include "content/number_texts.h"
#include "content/pstring.h"
#include "vga/text_escapes.h"

inline constexpr const char* kIssueIndexName = "vokissue.idx";
inline constexpr const char* kIssueTextName = "vokissue.txt";
inline constexpr uint16_t kTextLineBytes = 60;
inline constexpr int kShownLineColumns = 50;
inline constexpr int kMaxReviewLines = 105;
inline constexpr int kMaxReviewNumber = 50;

#pragma pack(push, 1)
struct ReviewRecord {
  int32_t first_text_line = 0;  // index (from 0) of its first line in vokissue.txt
  PString<35> game_name;
  PString<20> file_name_size;
  PString<10> group_text;  // shown when the group number is not 1..14
  PString<20> distributor_date;
  int32_t installed_size = 0;
  int32_t zip_size = 0;
  PString<35> type_text;  // shown when the type number is not 1..9
  PString<40> sound;
  PString<40> video;
  uint8_t type_number = 0;   // 1..9 GameTypeNames, 0 other
  uint8_t group_number = 0;  // 1..14 GroupTable, 0 other
  uint8_t review_line_count = 0;
  PString<29> install_notes_1;
  PString<29> install_notes_2;
  PString<10> review_time;
  PString<40> docs;
  PString<40> cheats;
  PString<20> reviewer;
  uint8_t playability = 0;
  uint8_t graphics = 0;
  uint8_t originality = 0;
  uint8_t sound_score = 0;
  uint8_t quality = 0;
  uint8_t bonus = 0;
  uint8_t penalty = 0;
};
#pragma pack(pop)
static_assert(sizeof(ReviewRecord) == 403);
static_assert(offsetof(ReviewRecord, game_name) == 4);
static_assert(offsetof(ReviewRecord, file_name_size) == 40);
static_assert(offsetof(ReviewRecord, group_text) == 61);
static_assert(offsetof(ReviewRecord, distributor_date) == 72);
static_assert(offsetof(ReviewRecord, installed_size) == 93);
static_assert(offsetof(ReviewRecord, zip_size) == 97);
static_assert(offsetof(ReviewRecord, type_text) == 101);
static_assert(offsetof(ReviewRecord, sound) == 137);
static_assert(offsetof(ReviewRecord, video) == 178);
static_assert(offsetof(ReviewRecord, type_number) == 219);
static_assert(offsetof(ReviewRecord, group_number) == 220);
static_assert(offsetof(ReviewRecord, review_line_count) == 221);
static_assert(offsetof(ReviewRecord, install_notes_1) == 222);
static_assert(offsetof(ReviewRecord, install_notes_2) == 252);
static_assert(offsetof(ReviewRecord, review_time) == 282);
static_assert(offsetof(ReviewRecord, docs) == 293);
static_assert(offsetof(ReviewRecord, cheats) == 334);
static_assert(offsetof(ReviewRecord, reviewer) == 375);
static_assert(offsetof(ReviewRecord, playability) == 396);
static_assert(offsetof(ReviewRecord, graphics) == 397);
static_assert(offsetof(ReviewRecord, originality) == 398);
static_assert(offsetof(ReviewRecord, sound_score) == 399);
static_assert(offsetof(ReviewRecord, quality) == 400);
static_assert(offsetof(ReviewRecord, bonus) == 401);
static_assert(offsetof(ReviewRecord, penalty) == 402);

struct GroupNames {
  PString<35> short_name;  // review headers
  PString<35> long_name;   // release-list headings and statistics
};
extern const std::array<GroupNames, kGroupCount + 1> GroupTable;         // 0 "Other", 1..14
extern const std::array<PString<35>, kGameTypeCount + 1> GameTypeNames;  // 0 "Other", 1..9

// A group number outside 1..14 is a group of no table entry, and a type
// number outside 1..9 a type of none: such records are read like number 0.
bool IsTrackedGroup(uint8_t group_number);
bool IsListedType(uint8_t type_number);

inline constexpr int kPageLines = 125;
inline constexpr int kPageColumns = 60;
extern ReviewRecord CurrentReview;
extern PString<kPageColumns> PageBuffer[kPageLines + 1];  // 1..125 used
extern uint8_t PageLineCount;
extern uint8_t LinesPerPage;

// Reads review n and builds its page (the caller has cleared PageBuffer).
void LoadReview(uint8_t n);
// (playability + graphics + originality + sound score) / 2 + bonus - penalty
// + quality + zip size / 500000.
double GameScore(const ReviewRecord& record);
// Columns 1 up to the last one of 1..50 that is neither 0x00 nor a space.
std::string TrimReviewLine(const char line[kTextLineBytes]);
