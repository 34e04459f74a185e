/*
 * Compiles review sources into an index of fixed-size records and a run of fixed-width text lines,
 * refusing input that breaks a rule. ParseReview is the centre: it splits a source into lines,
 * passes the header lines to ParseHeaderLine, which fills the record through kFields, passes the
 * text lines to ConvertTextLine, and gathers the messages. ReviewProblems returns all of those
 * messages, while CompileIssue stops at the first and otherwise appends the record and its padded
 * lines to the output. The readers RecordNumber, RecordString and GameScore rely on the same
 * offsets as the writers, so both sides must change together.
 */
#include "issue_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "embedded/blobs.h"
#include "host/cp437.h"
#include "host/parse_number.h"
#include "issue_text.h"
#include "vga/text_escapes.h"

// A text field takes a length byte plus its capacity, so the game name at 4 with 35 characters
// ends just before offset 40. Offset 221 is skipped because the line count goes there. The game
// name must stay first: ParseHeaderLine tests for index 0, and FieldByKey falls back to that
// entry. The limit 0 of the two table numbers is not used, since FieldLimit takes the issue's
// count instead.
const FieldInfo kFields[kFieldCount] = {
    {"game name", FieldKind::Text, 4, 35},
    {"file name/size", FieldKind::Text, 40, 20},
    {"group text", FieldKind::Text, 61, 10},
    {"distributor/date", FieldKind::Text, 72, 20},
    {"installed size", FieldKind::Number, 93, std::numeric_limits<int32_t>::max()},
    {"zip size", FieldKind::Number, 97, std::numeric_limits<int32_t>::max()},
    {"type text", FieldKind::Text, 101, 35},
    {"sound", FieldKind::Text, 137, 40},
    {"video", FieldKind::Text, 178, 40},
    {"type number", FieldKind::Byte, 219, 0, &TableCounts::types},
    {"group number", FieldKind::Byte, 220, 0, &TableCounts::groups},
    {"installation notes 1", FieldKind::Text, 222, 29},
    {"installation notes 2", FieldKind::Text, 252, 29},
    {"review time", FieldKind::Text, 282, 10},
    {"docs", FieldKind::Text, 293, 40},
    {"cheats", FieldKind::Text, 334, 40},
    {"reviewer", FieldKind::Text, 375, 20},
    {"playability", FieldKind::Byte, 396, 10},
    {"graphics", FieldKind::Byte, 397, 10},
    {"originality", FieldKind::Byte, 398, 10},
    {"sound score", FieldKind::Byte, 399, 10},
    {"quality", FieldKind::Byte, 400, 20},
    {"bonus", FieldKind::Byte, 401, 10},
    {"penalty", FieldKind::Byte, 402, 15},
};

namespace {

std::string Where(const SourceFile& file, int line, int column = 0) {
  return file.name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Every character of a UTF-8 text the menu font cannot draw, at its column
// (from 1); the colour escapes "~1" and "~4" of a text line are skipped.
void UndrawnCharacters(const SourceFile& file, int line, std::string_view utf8, int first_column,
                       bool escapes, const std::string& what, std::vector<std::string>& problems) {
  // Columns count characters, not UTF-8 bytes, so an accented letter moves the column by one.
  int column = first_column;
  for (size_t pos = 0; pos < utf8.size(); ++column) {
    if (escapes && utf8[pos] == '~' && pos + 1 < utf8.size() &&
        (utf8[pos + 1] == '1' || utf8[pos + 1] == '4')) {
      pos += 2;
      // With the loop's own step this makes two columns, one for each character of the escape as
      // typed in the source.
      ++column;
      continue;
    }
    // NextCodePoint moves pos on. Bad or unmappable characters are passed over here, because
    // Utf8ToCp437 has already refused them with its own message.
    const char32_t c = host::NextCodePoint(utf8, pos);
    uint8_t byte = 0;
    if (c != host::kBadCodePoint && host::Cp437ForUnicode(c, byte) && !FontDraws(byte)) {
      problems.push_back(Where(file, line, column) + what + ": " + host::CharacterName(c) +
                         " cannot be drawn (" + kFontRange + ")");
    }
  }
}

void PutNumber(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  // Lowest byte first: 500000 is 0x0007A120 and is stored as 20 A1 07 00.
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(u >> (8 * i));
}

void PutString(std::vector<uint8_t>& bytes, size_t at, std::string_view text) {
  // The caller must have checked the capacity, since a longer text would run into the next field.
  // Bytes behind a shorter text keep the record's initial zeros.
  bytes[at] = uint8_t(text.size());
  std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

// A text line: "~1"/"~4" become escapes; returns the visible width through
// `width`, or an error.
std::string ConvertTextLine(std::string_view utf8, std::string& out, int& width) {
  std::string error;
  // The conversion refuses the raw escape bytes, so the escapes in the stored line can come from
  // "~" alone. "~1Hi~4" becomes six bytes with a width of 2.
  if (!Utf8ToCp437(utf8, out, error)) return error;
  std::string stored;
  width = 0;
  // A line starts in colour 4, and just the last escape decides the test at the end; "~4" without
  // an earlier "~1" is accepted.
  char colour = '4';
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '~') {
      stored += out[i];
      ++width;
      continue;
    }
    if (i + 1 >= out.size() || (out[i + 1] != '1' && out[i + 1] != '4')) {
      return "\"~\" must be followed by 1 or 4 (a colour escape)";
    }
    colour = out[++i];
    stored += char(kColourEscape);
    stored += colour;
  }
  if (colour != '4') return "the line ends in colour 1; switch back with ~4";
  out = stored;
  return "";
}

struct Review {
  // Zero-filled, so unused string bytes and fields not yet read are zero.
  std::vector<uint8_t> record = std::vector<uint8_t>(kRecordSize, 0);
  std::vector<std::string> lines;  // code page 437, escapes stored
};

std::string ParseHeaderLine(const SourceFile& file, int line_number, std::string_view line,
                            bool (&seen)[kFieldCount], const TableCounts& counts, Review& review,
                            std::vector<std::string>& undrawn) {
  const std::string where = Where(file, line_number);
  // Splits at the first colon, so a value may contain further colons. The key must match its table
  // entry exactly, including case and spaces.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos)
    return where + "expected \"key: value\", got \"" + std::string(line) + "\"";
  const std::string_view key = line.substr(0, colon);
  int index = -1;
  for (int i = 0; i < kFieldCount; ++i) {
    if (key == kFields[i].key) index = i;
  }
  if (index < 0) return where + "unknown field \"" + std::string(key) + "\"";
  const FieldInfo& field = kFields[index];
  if (seen[index]) return where + "field \"" + field.key + "\" given twice";
  // Set before the value is checked, so a field with a refused value is not reported as missing
  // too.
  seen[index] = true;
  std::string_view value = line.substr(colon + 1);
  // Takes off a single space; any further leading space belongs to a text value and counts towards
  // its capacity.
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  if (field.kind == FieldKind::Text) {
    std::string text;
    std::string error;
    if (!Utf8ToCp437(value, text, error)) return where + field.key + ": " + error;
    if (text.empty() && index == 0) return where + "the game name is empty (the page's title)";
    // Measured after conversion, where a character is one byte, so the capacity counts characters
    // and not UTF-8 bytes.
    if (int64_t(text.size()) > field.limit) {
      return where + field.key + " is " + std::to_string(text.size()) + " characters, capacity " +
             std::to_string(field.limit);
    }
    PutString(review.record, field.offset, text);
    // The first column of the value: in "docs: none" it is 10 - 4 + 1 = 7. Undrawn characters go
    // out through their own list, so the line still counts as read and its value is stored.
    UndrawnCharacters(file, line_number, value, int(line.size() - value.size()) + 1, false,
                      field.key, undrawn);
    return "";
  }
  const int64_t limit = FieldLimit(field, counts);
  int64_t number = 0;
  if (!host::ParseNumber(value, 0, limit, number)) {
    return where + field.key + " must be a whole number from 0 to " + std::to_string(limit) +
           ", not \"" + std::string(value) + "\"";
  }
  // The casts rely on the limit just checked: Number fields stop at the largest int32_t, and the
  // counts behind the two table numbers must fit a byte.
  if (field.kind == FieldKind::Number) {
    PutNumber(review.record, field.offset, int32_t(number));
  } else {
    review.record[field.offset] = uint8_t(number);
  }
  return "";
}

// The group text and type text stand in only for number 0.
std::string CheckStandIn(const SourceFile& file, const Review& review, const char* number_key,
                         const char* text_key) {
  const bool zero = review.record[FieldByKey(number_key).offset] == 0;
  // The byte at a text field's offset is its length, so 0 means an empty text.
  const bool empty = review.record[FieldByKey(text_key).offset] == 0;
  if (zero && empty) return Where(file, 0) + number_key + " 0 needs a " + text_key;
  if (!zero && !empty) {
    return Where(file, 0) + text_key + " is shown only for " + number_key + " 0; leave it empty";
  }
  return "";
}

// Every broken rule of one review source goes into `problems`, in the order
// of its lines; the review is complete only when none was found.
void ParseReview(const SourceFile& file, const TableCounts& counts, Review& review,
                 std::vector<std::string>& problems) {
  const auto add = [&](const std::string& error) {
    if (!error.empty()) problems.push_back(error);
  };
  bool seen[kFieldCount] = {};
  std::vector<std::string_view> lines;
  std::string_view rest = file.text;
  // A newline at the very end of the file adds no empty line: "a\nb\n" gives two lines. The views
  // point into file.text.
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  size_t i = 0;
  std::vector<std::string_view> broken_keys;  // of the lines that could not be read
  // Stops at the first empty line, leaving i on it, or at lines.size() if there is none; the
  // review then has no text lines.
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    std::vector<std::string> undrawn;
    const std::string error =
        ParseHeaderLine(file, int(i + 1), lines[i], seen, counts, review, undrawn);
    // Without a colon, find gives npos and the whole line is kept as the key.
    if (!error.empty()) broken_keys.push_back(lines[i].substr(0, lines[i].find(':')));
    add(error);
    for (const std::string& u : undrawn) add(u);
  }
  for (int f = 0; f < kFieldCount; ++f) {
    if (!seen[f]) add(Where(file, 0) + "field \"" + kFields[f].key + "\" is missing");
  }
  for (const auto& [number, text] :
       {std::pair{"group number", "group text"}, std::pair{"type number", "type text"}}) {
    // Only when both lines were read: a number refused is no number 0.
    if (std::find(broken_keys.begin(), broken_keys.end(), number) == broken_keys.end() &&
        std::find(broken_keys.begin(), broken_keys.end(), text) == broken_keys.end()) {
      add(CheckStandIn(file, review, number, text));
    }
  }
  const size_t first = i + 1;  // after the empty line that ends the fields
  for (size_t k = first; k < lines.size(); ++k) {
    const std::string where = Where(file, int(k + 1));
    const bool empty = lines[k].empty();
    // For the first text line, lines[k - 1] is the separator itself, so a second empty line after
    // the fields is refused.
    if (empty && (k == first || k + 1 == lines.size() || lines[k - 1].empty())) {
      add(where + "empty line at the start or end of the text, or two in a row");
    }
    std::string stored;
    int width = 0;
    const std::string error = ConvertTextLine(lines[k], stored, width);
    std::vector<std::string> undrawn;
    if (error.empty()) UndrawnCharacters(file, int(k + 1), lines[k], 1, true, "the text", undrawn);
    if (!error.empty()) {
      add(where + error);
    } else if (!undrawn.empty()) {
      for (const std::string& u : undrawn) add(u);
    } else if (width > kVisibleColumns) {
      // 47 visible characters with one "~1" and one "~4" pass this width test but take 51 bytes,
      // which the next test refuses.
      add(where + "line has " + std::to_string(width) + " visible characters, at most " +
          std::to_string(kVisibleColumns));
    } else if (stored.size() > size_t(kVisibleColumns)) {
      // The page shows the first 50 bytes of a line, escapes included, so
      // escapes leave less room for the text behind them.
      add(where + "line is " + std::to_string(stored.size()) +
          " bytes with its escapes; the page shows only the first " +
          std::to_string(kVisibleColumns));
    } else if (!stored.empty() && stored.back() == ' ') {
      // CompileIssue pads with spaces, so a trailing space could not be told from the padding in
      // the compiled text.
      add(where + "line ends in a space");
    }
    // Lines with errors are kept too, so the count below covers the whole text.
    review.lines.push_back(stored);
  }
  if (review.lines.size() > size_t(kMaxReviewLines)) {
    add(Where(file, 0) + "review has " + std::to_string(review.lines.size()) +
        " text lines, at most " + std::to_string(kMaxReviewLines));
  }
  review.record[kLineCountOffset] = uint8_t(review.lines.size());
}

}  // namespace

std::vector<std::string> ReviewProblems(const SourceFile& file, const TableCounts& counts) {
  Review review;
  std::vector<std::string> problems;
  ParseReview(file, counts, review, problems);
  return problems;
}

bool Utf8ToCp437(std::string_view utf8, std::string& out, std::string& error) {
  if (!host::Utf8ToCp437(utf8, out, error)) return false;
  for (const char byte : out) {
    // Both bytes are ordinary characters in code page 437, such as the middle dot at 0xFA, so the
    // conversion itself lets them through.
    if (uint8_t(byte) == kColourEscape || uint8_t(byte) == kStyleEscape) {
      error = "character " + host::CharacterName(host::kCp437[uint8_t(byte)]) +
              " is not a printable code page 437 character";
      return false;
    }
  }
  return true;
}

int32_t RecordNumber(const uint8_t* record, int offset) {
  // Built byte by byte because offsets such as 93 are not aligned, and in unsigned arithmetic so
  // that the top byte shifts cleanly.
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

std::string RecordString(const uint8_t* record, int offset) {
  return std::string(reinterpret_cast<const char*>(record + offset + 1), record[offset]);
}

const FieldInfo& FieldByKey(std::string_view key) {
  for (const FieldInfo& field : kFields) {
    if (key == field.key) return field;
  }
  return kFields[0];
}

bool ReadReviews(const IssueFolder& folder, std::vector<SourceFile>& sources,
                 std::vector<Diagnostic>& problems) {
  // After a failure the list holds the sources read before the bad one. Their order decides the
  // record numbers.
  sources.clear();
  for (const IssueFile* file : folder.Of(FileKind::kReview)) {
    std::string text;
    if (!ReadIssueText(*file, text, problems)) return false;
    sources.push_back({file->path.string(), text});
  }
  return true;
}

std::string CompileIssue(const std::vector<SourceFile>& sources, const IssueLimits& limits,
                         IssueFiles& out) {
  // Reviews are appended as they pass, so after an error the output may be partly filled; use it
  // only when the returned string is empty.
  out = IssueFiles{};
  if (sources.size() > size_t(kMaxRecords)) {
    return "the issue has " + std::to_string(sources.size()) + " reviews, at most " +
           std::to_string(kMaxRecords) + " (review numbers 0.." + std::to_string(kMaxRecords - 1) +
           ")";
  }
  if (limits.expected_records >= 0 && int(sources.size()) != limits.expected_records) {
    return "the issue has " + std::to_string(sources.size()) + " reviews, expected " +
           std::to_string(limits.expected_records);
  }
  int first_line = 0;
  for (const SourceFile& file : sources) {
    Review review;
    std::vector<std::string> problems;
    ParseReview(file, limits.counts, review, problems);
    if (!problems.empty()) return problems.front();
    // Reviews of 40 and 30 lines start at 0 and 40, and a third would start at 70.
    PutNumber(review.record, kFirstLineOffset, first_line);
    first_line += int(review.lines.size());
    out.index.insert(out.index.end(), review.record.begin(), review.record.end());
    for (const std::string& line : review.lines) {
      std::string padded = line;
      // This only ever lengthens a line, as ParseReview has refused lines above kVisibleColumns
      // bytes, which is less than kTextLineSize.
      padded.resize(kTextLineSize, ' ');
      out.text.insert(out.text.end(), padded.begin(), padded.end());
    }
  }
  // Integer division rounds down, so a partial line at the end of the item does not count.
  constexpr int kMaxTextLines = kMaxItemBytes / kTextLineSize;
  if (first_line > kMaxTextLines) {
    return "the reviews have " + std::to_string(first_line) + " text lines in all, at most " +
           std::to_string(kMaxTextLines) + " (vokissue.txt is one embedded item of at most " +
           std::to_string(kMaxItemBytes) + " bytes)";
  }
  if (limits.expected_lines >= 0 && first_line != limits.expected_lines) {
    return "the reviews have " + std::to_string(first_line) + " text lines in all, expected " +
           std::to_string(limits.expected_lines);
  }
  return "";
}

double GameScore(const uint8_t* record) {
  // Working in double keeps the half of an odd sum: 27 / 2 gives 13.5.
  const auto byte = [&](const char* key) { return double(record[FieldByKey(key).offset]); };
  // Scores 8, 7, 6 and 7 give 14; bonus 2, penalty 1, quality 18 and a zip size of 1000000 bring
  // it to 14 + 2 - 1 + 18 + 2 = 35. Nothing is clamped, so a high penalty can make the result
  // negative.
  return (byte("playability") + byte("graphics") + byte("originality") + byte("sound score")) / 2 +
         byte("bonus") - byte("penalty") + byte("quality") +
         RecordNumber(record, FieldByKey("zip size").offset) / 500000.0;
}
