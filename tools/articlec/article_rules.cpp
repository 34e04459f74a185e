#include "article_rules.h"

const ArticleRule ArticleRules[ArticleRuleCount] = {
    {80, ArticleKind::Page, 51},  {100, ArticleKind::Page, 28}, {101, ArticleKind::Page, 44},
    {102, ArticleKind::Page, 63}, {103, ArticleKind::Page, 90}, {110, ArticleKind::Screen, 61},
    {112, ArticleKind::Page, 22}, {113, ArticleKind::Page, 53}, {114, ArticleKind::Page, 41},
};

const ArticleRule* FindArticleRule(uint8_t code) {
  for (const ArticleRule& rule : ArticleRules) {
    if (rule.code == code) return &rule;
  }
  return nullptr;
}

namespace {

// The page font has glyphs for space to the grave accent after upper-casing.
bool PageFontDraws(uint8_t ch) {
  const uint8_t upper = (ch >= 'a' && ch <= 'z') ? uint8_t(ch - 32) : ch;
  return upper >= 32 && upper <= 96;
}

bool Fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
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
      if (ch == '\r') ++i;
      text += "\r\n";
      ++line;
      width = 0;
      continue;
    }
    if (rule.kind == ArticleKind::Page) {
      if (!PageFontDraws(ch)) {
        return Fail(error, line, "byte " + std::to_string(ch) + " has no glyph in the page font");
      }
      if (++width > PageWidthChars) {
        return Fail(error, line, "wider than " + std::to_string(PageWidthChars) + " characters");
      }
    } else if (ch == 0x1A) {
      return Fail(error, line, "end-of-file mark (a SAUCE record does not belong in the block)");
    }
    text += char(ch);
  }
  if (line != rule.line_count) {
    return Fail(error, line,
                "the text has " + std::to_string(line) + " lines, code " +
                    std::to_string(rule.code) + " needs " + std::to_string(rule.line_count));
  }
  if (rule.kind == ArticleKind::Page && !text.ends_with("\r\n")) {
    return Fail(error, line, "the text must end with a line end (its last line empty)");
  }
  const size_t size = text.size() + 2;
  if (size < MinBlockBytes || size > MaxBlockBytes) {
    return Fail(error, line,
                "block of " + std::to_string(size) + " bytes, outside " +
                    std::to_string(MinBlockBytes) + ".." + std::to_string(MaxBlockBytes));
  }
  block.clear();
  block += char(size & 0xFF);
  block += char(size >> 8);
  block += text;
  return true;
}
