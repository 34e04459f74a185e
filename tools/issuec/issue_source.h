#pragma once
// The review sources and the two issue files made from them.
//
// A review source is UTF-8 text: `key: value` lines, one for every field of
// the index record (kFields, each exactly once, in any order), an empty
// line, then the review text as it appears on the page, one source line per
// 60-byte text line. In the text, "~1" and "~4" are the colour escapes
// (stored as the byte 0xFA and the digit); they take no screen space, and a
// line that switches to colour 1 must switch back to 4 before it ends,
// because the viewer carries the last colour over to the next line. A line
// has at most 50 visible characters, and at most 50 bytes with its escapes,
// since the page shows only a line's first 50 bytes.
//
// CompileIssue checks every rule and builds vokissue.idx (403-byte records,
// little-endian numbers, length byte + fixed-capacity strings, unused bytes
// zero) and vokissue.txt (60-byte lines padded with spaces); the records'
// texts stand back to back in record order. A broken rule gives one message
// "file:line:column: what is wrong" (0 when it concerns the whole file or
// line). Every character of the texts must be one the menu font draws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/issue_files.h"
#include "issue_data.h"
#include "issue_folder.h"

// The program's record and line (content/issue_files.h).
constexpr int kRecordSize = int(sizeof(ReviewRecord));
constexpr int kTextLineSize = kTextLineBytes;
constexpr int kVisibleColumns = kShownLineColumns;
constexpr int kMaxRecords = kMaxReviewNumber + 1;  // review numbers 0..50

enum class FieldKind { Text, Number, Byte };

// The largest group and type numbers a record may carry: the issue's
// counts of groups and types (0 is "Other"). issuec takes them from the
// build's issue_data.h, vok-kit from the folder's manifest.
struct TableCounts {
  int groups = kGroupCount;
  int types = kGameTypeCount;
};

// One field of the index record: its source key, its offset in the record,
// and its capacity (Text) or largest allowed value (Number, Byte).
struct FieldInfo {
  const char* key = "";
  FieldKind kind = FieldKind::Text;
  int offset = 0;
  int64_t limit = 0;
  int TableCounts::*table = nullptr;  // when set, the limit is the issue's count there
};
constexpr int kFieldCount = 24;
extern const FieldInfo kFields[kFieldCount];
// A field's capacity or largest value in an issue of these counts.
inline int64_t FieldLimit(const FieldInfo& field, const TableCounts& counts) {
  return field.table ? counts.*field.table : field.limit;
}
// Offsets of the fields the compiler fills itself.
constexpr int kFirstLineOffset = 0;
constexpr int kLineCountOffset = 221;

// The names the record numbers refer to are the program's own
// (issue_data.h, made from the issue's manifest).

struct SourceFile {
  std::string name;  // shown in messages
  std::string text;  // UTF-8
};

struct IssueLimits {
  int expected_lines = -1;    // total text lines; -1: not checked
  int expected_records = -1;  // -1: not checked
  TableCounts counts;
};

struct IssueFiles {
  std::vector<uint8_t> index;
  std::vector<uint8_t> text;
};

// The review sources of an issue's folder (its walk, issue_folder.h), in
// name order, each read by the kit's one reader (UTF-8, CR LF and a
// byte-order mark taken). False, with what went wrong, when one cannot.
bool ReadReviews(const IssueFolder& folder, std::vector<SourceFile>& sources,
                 std::vector<Diagnostic>& problems);

// Returns an empty string on success, else the first broken rule.
std::string CompileIssue(const std::vector<SourceFile>& sources, const IssueLimits& limits,
                         IssueFiles& out);

// Every broken rule of one review source, each "file:line:column: message", in
// the order of its lines (CompileIssue stops at the first).
std::vector<std::string> ReviewProblems(const SourceFile& file, const TableCounts& counts = {});

// UTF-8 to code page 437; false (with `error`) for bad UTF-8 or a character
// the PC cannot show. Control characters and the escape bytes 0xFA and 0xFB
// are refused, so no escape is made by accident.
bool Utf8ToCp437(std::string_view utf8, std::string& out, std::string& error);

// Little-endian signed 32-bit number and length-prefixed string of a record.
int32_t RecordNumber(const uint8_t* record, int offset);
std::string RecordString(const uint8_t* record, int offset);
const FieldInfo& FieldByKey(std::string_view key);  // the key must exist
// (playability + graphics + originality + sound score) / 2 + bonus - penalty
// + quality + zip size / 500000.
double GameScore(const uint8_t* record);
