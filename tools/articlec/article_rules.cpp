/*
 * Turns an article's file name into a rule, and its source text into a length-prefixed block. The
 * rule's kind decides which checks the source gets: bytes are tested one by one while line ends
 * are rewritten to CR LF, then the finished text is tested as a whole. The first broken rule ends
 * the work with one message, and the rule and block are written only on success.
 */
#include "article_rules.h"

#include <algorithm>
#include <vector>

#include "host/cp437.h"
#include "host/parse_number.h"
#include "issue_text.h"

bool ArticleRuleOfFile(std::string_view name, ArticleRule& rule, std::string& error) {
  const bool page = name.ends_with(".txt");
  const size_t dash = name.find('-');
  int64_t code = -1;
  // The first dash must be at index 3, so exactly three characters stand before it and none of
  // them is a minus sign. A name without a dash fails as well, since npos is not 3.
  if ((!page && !name.ends_with(".ans")) || dash != 3 ||
      !host::ParseNumber(name.substr(0, dash), 0, 999, code)) {
    error =
        "an article's file is named NNN-*.txt (a page) or NNN-*.ans (a screen), NNN its "
        "page code";
    return false;
  }
  if (code < kFirstArticleCode || code > kLastArticleCode) {
    error = "page code " + std::to_string(code) + " is outside " +
            std::to_string(kFirstArticleCode) + ".." + std::to_string(kLastArticleCode) +
            " (the engine's article codes)";
    return false;
  }
  rule = {uint8_t(code), page ? ArticleKind::Page : ArticleKind::Screen, 0};
  return true;
}

namespace {

bool Fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// Fewer than three characters are not an underline, so "--" is ordinary text and a title of one or
// two characters cannot pass.
bool OnlyOf(const std::string& line, char c) {
  return line.size() >= 3 && line.find_first_not_of(c) == std::string::npos;
}

// A page's title is underlined with "=" on line 2 and followed by an empty
// line; every later heading is underlined with "-" of its own length and
// stands after an empty line.
bool CheckPageLayout(std::string_view text, std::string& error) {
  std::vector<std::string> lines;
  // The loop also runs when start equals the size, so a final CR LF yields a last empty line: the
  // 12 bytes of "abc", "===" and an empty line, each with its CR LF, give four entries.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (lines.size() < 3 || !OnlyOf(lines[1], '=') || lines[1].size() != lines[0].size()) {
    return Fail(error, 2, "the title must be underlined with \"=\" of its own length");
  }
  if (!lines[2].empty()) return Fail(error, 3, "the title's underline needs an empty line below");
  for (size_t i = 3; i < lines.size(); ++i) {
    if (OnlyOf(lines[i], '='))
      return Fail(error, int(i + 1), "only the title is underlined with \"=\"");
    // Any line made of three or more dashes is held to be an underline, even one meant as a
    // separator.
    if (!OnlyOf(lines[i], '-')) continue;
    if (lines[i].size() != lines[i - 1].size()) {
      return Fail(error, int(i + 1), "a heading's underline must be as long as the heading");
    }
    // The heading has index i - 1, so i is its line number counted from 1.
    if (!lines[i - 2].empty()) {
      return Fail(error, int(i), "a heading needs an empty line above");
    }
  }
  return true;
}

}  // namespace

bool BuildArticleBlock(const ArticleRule& rule, std::string_view source, std::string& block,
                       std::string& error) {
  std::string text;
  int line = 1;
  int width = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    const uint8_t ch = uint8_t(source[i]);
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n')) {
        return Fail(error, line, "carriage return without a line feed");
      }
      // Skips the LF of a pair, which would otherwise count as a second line.
      if (ch == '\r') ++i;
      text += "\r\n";
      ++line;
      width = 0;
      continue;
    }
    if (rule.kind == ArticleKind::Page) {
      if (!FontDraws(ch)) {
        // The font is asked about one byte, but the message names the whole character, so it is
        // decoded from here.
        size_t end = i;
        const char32_t c = host::NextCodePoint(source, end);
        return Fail(
            error, line,
            "column " + std::to_string(width + 1) + ": " +
                (c == host::kBadCodePoint ? "a byte that is not UTF-8" : host::CharacterName(c)) +
                " cannot be drawn (" + kFontRange + ")");
      }
      if (++width > PageWidthChars) {
        return Fail(error, line, "wider than " + std::to_string(PageWidthChars) + " characters");
      }
    } else if (ch == 0x1A) {
      return Fail(error, line, "end-of-file mark (a SAUCE record does not belong in the block)");
    }
    text += char(ch);
  }
  // The count is one more than the number of line ends, so a text ending in one counts its empty
  // last line too.
  if (rule.line_count != 0 && line != rule.line_count) {
    return Fail(error, line,
                "the text has " + std::to_string(line) + " lines, code " +
                    std::to_string(rule.code) + " needs " + std::to_string(rule.line_count));
  }
  if (rule.kind == ArticleKind::Page && line > MaxPageLines) {
    return Fail(error, line,
                "the text has " + std::to_string(line) + " lines, at most " +
                    std::to_string(MaxPageLines) + " (the page buffer)");
  }
  if (text.empty()) return Fail(error, line, "the text is empty");
  if (rule.kind == ArticleKind::Page && !text.ends_with("\r\n")) {
    return Fail(error, line, "the text must end with a line end (its last line empty)");
  }
  if (rule.kind == ArticleKind::Page && !CheckPageLayout(text, error)) return false;
  // Measured after the rewriting, so a bare LF in the source costs two bytes.
  if (text.size() > MaxTextBytes) {
    return Fail(error, line,
                "the text has " + std::to_string(text.size()) + " bytes, at most " +
                    std::to_string(MaxTextBytes) + " (the page builder's work buffer)");
  }
  // The length includes its own two bytes: 5000 bytes of text give 5002, 0x138A, stored as 8A 13.
  const size_t size = text.size() + 2;
  block.clear();
  block += char(size & 0xFF);
  block += char(size >> 8);
  block += text;
  return true;
}
