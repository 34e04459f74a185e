// The checks articlec makes on a source file before it becomes a block.
#include "article_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `count` lines, the last one empty: a title of `width` letters, its
// underline and an empty line, then lines of `width` letters.
std::string Lines(int count, size_t width) {
  std::string text = std::string(width, 'x') + "\n" + std::string(width, '=') + "\n\n";
  // The text gets count - 1 line ends, and the empty piece after the last one counts as the final
  // line. Lines(28, 40) has 3 line ends from the title part and 24 from i = 4 to 27, which makes
  // 27 line ends and 28 lines. A count below 4 gives the same text as 4.
  for (int i = 4; i < count; ++i) text += std::string(width, 'x') + "\n";
  return text;
}

struct Case {
  const char* name;
  ArticleRule rule;
  std::string source;
  const char* error;  // a part of the expected message; empty when it builds
};

TEST(ArticleRules, BuildsOrSaysWhy) {
  const ArticleRule page{100, ArticleKind::Page, 28};
  const ArticleRule screen{110, ArticleKind::Screen, 61};
  // A line count of 0 accepts any number of lines; a page is then still bound by its buffers.
  const ArticleRule any_page{120, ArticleKind::Page, 0};
  const ArticleRule any_screen{121, ArticleKind::Screen, 0};
  const Case cases[] = {
      {"fits", page, Lines(28, 40), ""},
      {"full width", page, Lines(28, 50), ""},
      {"too wide", page, Lines(27, 40) + std::string(51, 'x') + "\n", "line 27: wider than 50"},
      {"no glyph", page, "a|b\n" + Lines(27, 40), "line 1: column 2: U+007C | cannot be drawn"},
      {"tab", page, "a\tb\n" + Lines(27, 40), "line 1: column 2: U+0009 cannot be drawn"},
      {"non-ASCII", page, "caf\xC3\xA9\n" + Lines(27, 40),
       "line 1: column 4: U+00E9 \xC3\xA9 cannot be drawn"},
      {"lone CR", page, "ab\rcd\n" + Lines(27, 40), "line 1: carriage return without"},
      {"line count", page, Lines(29, 40), "29 lines, code 100 needs 28"},
      {"no final line end", page, Lines(28, 40) + "x", "must end with a line end"},
      {"small", page, Lines(28, 10), ""},
      {"any line count", any_page, Lines(125, 10), ""},
      {"beyond the page buffer", any_page, Lines(126, 10),
       "line 126: the text has 126 lines, at most 125 (the page buffer)"},
      {"beyond the work buffer", any_page, Lines(110, 50),
       "the text has 5618 bytes, at most 5000 (the page builder's work buffer)"},
      {"title without the empty line", page, "Title\n=====\nText\n" + Lines(25, 40),
       "line 3: the title's underline needs an empty line below"},
      {"short title underline", page, "Title\n====\n\n" + Lines(25, 40),
       "line 2: the title must be underlined"},
      {"heading underline of another length", page, Lines(25, 40) + "Head\n---\nText\n",
       "line 26: a heading's underline must be as long"},
      {"heading without an empty line above", page, Lines(25, 40) + "Head\n----\nText\n",
       "line 25: a heading needs an empty line above"},
      {"heading after an empty line", page, Lines(24, 40) + "\nHead\n----\nText\n", ""},
      {"screen is wide and raw", screen,
       std::string("\x1b[2J\xDB\xB2") + std::string(78, 'x') + "\n" + Lines(60, 40), ""},
      {"screen end mark", screen, Lines(61, 40) + "\x1A", "end-of-file mark"},
      {"empty screen", any_screen, "", "line 1: the text is empty"},
      {"long screen", any_screen, Lines(200, 10), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string block;
    std::string error;
    const bool built = BuildArticleBlock(c.rule, c.source, block, error);
    // An empty `error` means the source must build. Otherwise the message needs only to contain
    // the given part, so the words around it may change without breaking the case.
    if (*c.error == '\0') {
      EXPECT_TRUE(built) << error;
    } else {
      EXPECT_FALSE(built);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(ArticleRules, LineEndsBecomeCrLfAndTheLengthCountsItself) {
  const ArticleRule page{100, ArticleKind::Page, 28};
  std::string unix_block;
  std::string dos_block;
  std::string error;
  std::string dos_source;
  // Each LF becomes CR LF and other characters are copied, which gives the same article as a DOS
  // editor would save it.
  for (char ch : Lines(28, 40)) dos_source += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  ASSERT_TRUE(BuildArticleBlock(page, Lines(28, 40), unix_block, error)) << error;
  ASSERT_TRUE(BuildArticleBlock(page, dos_source, dos_block, error)) << error;
  EXPECT_EQ(unix_block, dos_block);
  // That is 1134 - 40 = 1094 bytes of text, and the 2 bytes of the length in front make 1096.
  EXPECT_EQ(unix_block.size(), 27u * 42 - 40 + 2);  // 27 lines of 40 and CR LF, one empty
  // The length is stored low byte first and includes its own two bytes: 1096 is 0x0448, so the
  // block starts with 0x48, 0x04. The casts keep a byte above 0x7F from turning negative where
  // char is signed.
  EXPECT_EQ(uint8_t(unix_block[0]) | uint8_t(unix_block[1]) << 8, int(unix_block.size()));
  EXPECT_EQ(unix_block.substr(2), dos_source);
}

TEST(ArticleRules, TheFileNameGivesCodeAndKind) {
  const struct {
    const char* name;
    int code;  // -1: refused, with `error` in the message
    // For a refused name this is only a filler and is not compared.
    ArticleKind kind;
    const char* error;
  } cases[] = {
      {"101-warez-in-this-issue.txt", 101, ArticleKind::Page, ""},
      {"110-static-line-bbs.ans", 110, ArticleKind::Screen, ""},
      {"071-first.txt", 71, ArticleKind::Page, ""},
      {"255-last.ans", 255, ArticleKind::Screen, ""},
      {"070-table.txt", -1, ArticleKind::Page, "page code 70 is outside 71..255"},
      {"256-beyond.txt", -1, ArticleKind::Page, "page code 256 is outside 71..255"},
      {"101-notes.md", -1, ArticleKind::Page, "named NNN-*.txt (a page) or NNN-*.ans"},
      {"99-short.txt", -1, ArticleKind::Page, "named NNN-*.txt"},
      {"1x1-letters.txt", -1, ArticleKind::Page, "named NNN-*.txt"},
  };
  // The names try both ends of the range, 71 and 255, and the codes just outside it. "071" must be
  // read as decimal 71, not as octal. "99-short.txt" fails for having two digits, before its value
  // counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArticleRule rule;
    std::string error;
    const bool named = ArticleRuleOfFile(c.name, rule, error);
    if (c.code < 0) {
      EXPECT_FALSE(named);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      ASSERT_TRUE(named) << error;
      EXPECT_EQ(rule.code, c.code);
      EXPECT_EQ(rule.kind, c.kind);
      // A file name says nothing about the number of lines, so the rule leaves it open with 0.
      EXPECT_EQ(rule.line_count, 0);
    }
  }
}

}  // namespace
