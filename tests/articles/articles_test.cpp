// The shipped issue's article blocks as the program carries them: sizes, line counts and
// widths as the page builder and viewer use them, the screen's escape
// sequences, and the release table against the issue's releases.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "content/article_data.h"

namespace {

// The shipped issue's articles (their line counts are the build's proofs,
// assets/articles/CMakeLists.txt).
struct Expected {
  uint8_t code;
  bool page;  // shown by the page viewer; false for the text-mode screen
};

// The block and page tests loop over this table, so an article left out of it goes unchecked
// there. Its codes must not appear in the list of OtherCodesHaveNone.
constexpr Expected Articles[] = {
    {80, true},   {100, true}, {101, true}, {102, true}, {103, true},
    {110, false}, {112, true}, {113, true}, {114, true},
};

// Reads the length word, low byte first. The block must not be null, so callers check the lookup
// before they get here.
size_t BlockLength(const uint8_t* block) {
  return size_t(block[0]) | size_t(block[1]) << 8;
}

std::string_view BlockText(uint8_t code) {
  const uint8_t* block = FindArticleBlock(code);
  // A missing block gives an empty text, which a loop over its bytes would pass without checking
  // anything; the screen test therefore asserts that the text isn't empty.
  if (block == nullptr) return {};
  return {reinterpret_cast<const char*>(block + 2), BlockLength(block) - 2};
}

// The lines as the page builder makes them: split at carriage returns, line
// feeds dropped.
std::vector<std::string> PageLines(std::string_view text) {
  // Starting with one line makes n carriage returns give n + 1 lines: "a\r\nb\r\n" becomes "a",
  // "b" and an empty line, and an empty text is one empty line.
  std::vector<std::string> lines(1);
  for (char ch : text) {
    if (ch == '\r') {
      lines.emplace_back();
    } else if (ch != '\n') {
      lines.back() += ch;
    }
  }
  return lines;
}

TEST(ArticleBlocks, SizesAndLineEnds) {
  for (const Expected& article : Articles) {
    SCOPED_TRACE(int(article.code));
    const uint8_t* block = FindArticleBlock(article.code);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(BlockLength(block), 899u);
    EXPECT_LE(BlockLength(block), 4464u);
    const std::string_view text = BlockText(article.code);
    EXPECT_LE(PageLines(text).size(), 125u);
    // Line ends are checked from both sides, because PageLines would hide the damage: a lone CR
    // still splits a line and a lone LF just vanishes.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
      }
      if (text[i] == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
      }
    }
    if (article.page) {
      EXPECT_TRUE(text.ends_with("\r\n"));
    }
  }
}

TEST(ArticleBlocks, PageLinesFitTheViewerAndItsFont) {
  for (const Expected& article : Articles) {
    if (!article.page) continue;
    SCOPED_TRACE(int(article.code));
    const std::vector<std::string> lines = PageLines(BlockText(article.code));
    EXPECT_TRUE(lines.back().empty());
    for (size_t n = 0; n < lines.size(); ++n) {
      EXPECT_LE(lines[n].size(), 50u) << "line " << n + 1;
      for (char ch : lines[n]) {
        // Small letters are folded to capitals before the range check: 'a' (97) becomes 65 and
        // passes, while '{' (123) isn't folded and fails. The cast keeps bytes above 127 positive,
        // so they fail as too large and print as their byte value.
        const int upper = (ch >= 'a' && ch <= 'z') ? ch - 32 : uint8_t(ch);
        EXPECT_TRUE(upper >= 32 && upper <= 96) << "line " << n + 1 << ": " << int(uint8_t(ch));
      }
    }
  }
}

TEST(ArticleBlocks, OtherCodesHaveNone) {
  for (int code : {0, 50, 60, 61, 70, 71, 79, 81, 99, 104, 109, 111, 115, 255}) {
    EXPECT_EQ(FindArticleBlock(uint8_t(code)), nullptr) << code;
  }
}

// Only what the text-mode interpreter understands: CR, LF and escape
// sequences of cursor moves, positioning, clearing and colours, each
// parameter at most two digits; no end-of-file mark or SAUCE record.
TEST(ArticleBlocks, ScreenUsesOnlyTheInterpretersSequences) {
  const std::string_view text = BlockText(110);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find("SAUCE"), std::string_view::npos);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t ch = uint8_t(text[i]);
    if (ch != 27) {
      EXPECT_TRUE(ch >= 32 || ch == '\r' || ch == '\n') << "byte " << int(ch) << " at " << i;
      continue;
    }
    // There must be room for the bracket and at least one more byte; this is fatal because the
    // lines below index both.
    ASSERT_LT(i + 2, text.size());
    ASSERT_EQ(text[i + 1], '[') << i;
    size_t end = i + 2;
    while (end < text.size() && (std::isdigit(uint8_t(text[end])) || text[end] == ';')) ++end;
    ASSERT_LT(end, text.size());
    const char command = text[end];
    ASSERT_NE(std::string_view("ABCDHfJKmsu").find(command), std::string_view::npos) << i;
    std::vector<int> parameters;
    std::string digits;
    // Runs up to and including the command letter, which closes the last parameter as a semicolon
    // closes the others: "1;31m" gives 1 and 31. Empty parameters are checked for length but not
    // stored.
    for (size_t p = i + 2; p <= end; ++p) {
      if (p < end && text[p] != ';') {
        digits += text[p];
        continue;
      }
      EXPECT_LE(digits.size(), 2u) << i;
      if (!digits.empty()) parameters.push_back(std::stoi(digits));
      digits.clear();
    }
    if (command == 'm') {
      for (int v : parameters) {
        EXPECT_TRUE(v == 0 || v == 1 || v == 5 || v == 7 || (v >= 30 && v <= 37) ||
                    (v >= 40 && v <= 47))
            << v << " at " << i;
      }
    }
    if (command == 'J') {
      // J must name its mode, since the interpreter does nothing for a J without a parameter.
      EXPECT_TRUE(parameters.size() == 1 && parameters[0] <= 2) << i;
    }
    // Leaves i on the command letter; the loop's own step then moves past the sequence.
    i = end;
  }
}

struct Release {
  const char* game;
  const char* group;
  const char* date;
};

constexpr Release IssueReleases[] = {
    {"Tunnel Fury", "QUASAR", "05/03/94"},
    {"Dominion of Ash", "LODESTAR", "05/06/94"},
    {"Pinfall Pro Bowling", "TANGENT", "05/09/94"},
    {"Skyhawk Vanguard", "QUASAR", "05/11/94"},
    {"Redline Rally '94", "MANTIS", "05/14/94"},
    {"The Lanternkeeper", "HALCYON", "05/17/94"},
    {"Hollow Spire", "ZEPHYR", "05/19/94"},
    {"Fraction Castle", "TANGENT", "05/21/94"},
    {"Gambit Master Chess", "LODESTAR", "05/24/94"},
    {"Mars: The Red Frontier", "REDSHIFT", "05/27/94"},
    {"Blood & Brass", "QUASAR", "05/30/94"},
};

TEST(ArticleBlocks, ReleaseTableIsTheIssuesReleases) {
  const std::vector<std::string> lines = PageLines(BlockText(101));
  int dated_rows = 0;
  for (const std::string& line : lines) {
    if (line.find("/94") != std::string::npos) ++dated_rows;
  }
  // As many as IssueReleases has entries. The loop below finds each of those once, so this total
  // is what catches an extra row in the article.
  EXPECT_EQ(dated_rows, 11);
  for (const Release& release : IssueReleases) {
    int rows = 0;
    for (const std::string& line : lines) {
      if (line.find(release.game) == std::string::npos) continue;
      ++rows;
      // The space after the group keeps a longer name with the same beginning from matching.
      EXPECT_NE(line.find(std::string(release.group) + " "), std::string::npos) << line;
      EXPECT_TRUE(line.ends_with(release.date)) << line;
    }
    EXPECT_EQ(rows, 1) << release.game;
  }
}

// The count per group in the table's summary agrees with the releases.
TEST(ArticleBlocks, ReleaseCountsPerGroupAgree) {
  const std::vector<std::string> lines = PageLines(BlockText(101));
  for (const Release& release : IssueReleases) {
    int count = 0;
    for (const Release& other : IssueReleases)
      count += std::string_view(other.group) == release.group;
    const std::string prefix = "  " + std::string(release.group);
    int rows = 0;
    for (const std::string& line : lines) {
      // A summary row is known by its two-space indent and the group's name. The number follows,
      // and stoi skips the spaces before it: QUASAR must show 3, TANGENT 2. A group with several
      // releases is simply checked several times.
      if (!line.starts_with(prefix + " ")) continue;
      ++rows;
      EXPECT_EQ(std::stoi(line.substr(prefix.size())), count) << line;
    }
    EXPECT_EQ(rows, 1) << release.group;
  }
}

}  // namespace
