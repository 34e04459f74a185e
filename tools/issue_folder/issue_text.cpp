/*
 * Reads a listed file whole and turns unfit content into diagnostics with a line and column. Text
 * and screens both start from ReadIssueBytes, so the size limit of the file's kind holds for them
 * too. Text is then evened out and must be UTF-8, while a screen is refused when all of it is
 * UTF-8. FontProblems takes text that has already been read.
 */
#include "issue_text.h"

#include "host/cp437.h"
#include "host/read_file.h"

namespace {

// The line and column (in characters, from 1) of byte `at` of `text`.
void Position(std::string_view text, size_t at, int& line, int& column) {
  line = 1;
  column = 1;
  for (size_t pos = 0; pos < at && pos < text.size();) {
    if (text[pos] == '\n') {
      ++line;
      column = 1;
      ++pos;
    } else {
      // Moves `pos` past a whole character, so the two bytes of "é" add one column.
      host::NextCodePoint(text, pos);
      ++column;
    }
  }
}

// The first byte of `text` that is not part of a UTF-8 character, or npos.
size_t FirstBadByte(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (host::NextCodePoint(text, pos) == host::kBadCodePoint) return start;
  }
  return std::string_view::npos;
}

}  // namespace

bool ReadIssueBytes(const IssueFile& file, std::string& bytes, std::vector<Diagnostic>& problems) {
  bool too_long = false;
  // The limit is applied again at reading, since a file can grow after the walk has measured it.
  if (host::ReadFile(file.path, bytes, MaxBytes(file.kind), &too_long)) return true;
  problems.push_back({file.path.string(), 0, 0,
                      too_long ? "is more than " + std::to_string(MaxBytes(file.kind)) +
                                     " bytes, more than a " + KindName(file.kind) + " can be"
                               : std::string("cannot be read (is it readable by you?)")});
  return false;
}

bool ReadIssueText(const IssueFile& file, std::string& text, std::vector<Diagnostic>& problems) {
  std::string bytes;
  if (!ReadIssueBytes(file, bytes, problems)) return false;
  std::string_view rest = bytes;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  text.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    // The CR is dropped only when an LF follows: "a\r\nb" becomes "a\nb", and a lone CR stays in
    // the text.
    if (rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n') continue;
    text += rest[i];
  }
  // The position is taken in the evened-out text, so a byte-order mark does not shift the columns
  // of the first line.
  if (const size_t bad = FirstBadByte(text); bad != std::string::npos) {
    int line = 0, column = 0;
    Position(text, bad, line, column);
    char hex[8] = {};
    std::snprintf(hex, sizeof hex, "%02X", unsigned(uint8_t(text[bad])));
    problems.push_back(
        {file.path.string(), line, column,
         std::string("byte \\x") + hex + " is not UTF-8: save the file as UTF-8 text"});
    return false;
  }
  return true;
}

bool ReadScreenBytes(const IssueFile& file, std::string& bytes, std::vector<Diagnostic>& problems) {
  if (!ReadIssueBytes(file, bytes, problems)) return false;
  // Code page 437 art hardly ever forms UTF-8 sequences; a screen whose
  // every byte above 127 does was saved as UTF-8.
  size_t first = std::string::npos;
  for (size_t i = 0; i < bytes.size() && first == std::string::npos; ++i) {
    if (uint8_t(bytes[i]) >= 0x80) first = i;
  }
  // A screen of plain ASCII has no byte to judge by and passes; one byte that breaks UTF-8 is
  // enough to take the screen as code page 437.
  if (first == std::string::npos || FirstBadByte(bytes) != std::string::npos) return true;
  int line = 0, column = 0;
  Position(bytes, first, line, column);
  // All bytes before `first` are ASCII and the whole is valid UTF-8, so `first` is where a
  // character begins and can be decoded from there.
  size_t end = first;
  const char32_t c = host::NextCodePoint(bytes, end);
  problems.push_back({file.path.string(), line, column,
                      "the screen is saved as UTF-8 (" + host::CharacterName(c) +
                          "); a screen is code page 437 bytes: save it as CP437 (or "
                          "\"IBM PC\", \"DOS\") in your ANSI editor"});
  return false;
}

void FontProblems(std::string_view utf8, const std::string& file, int line, int first_column,
                  const std::string& what, std::vector<Diagnostic>& problems) {
  int column = first_column;
  // The column goes up for characters that can be drawn as well, through the `continue`, so that
  // it stays in step with `pos`.
  for (size_t pos = 0; pos < utf8.size(); ++column) {
    const char32_t c = host::NextCodePoint(utf8, pos);
    uint8_t byte = 0;
    if (c != host::kBadCodePoint && host::Cp437ForUnicode(c, byte) && FontDraws(byte)) continue;
    problems.push_back(
        {file, line, column,
         what + ": " + host::CharacterName(c) + " cannot be drawn (" + kFontRange + ")"});
  }
}
