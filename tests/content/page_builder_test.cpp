// Pages by code: reviews, tables, articles and codes without content.
#include "content/page_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ansi.h"
#include "content/article_data.h"
#include "content/issue_files.h"
#include "issue_dir_fixture.h"
#include "pc/console.h"
#include "pc/memory.h"

namespace {

// Builds an article block: a length word, low byte first, then the text. The length counts its own
// two bytes, so "only" gives 6, 0 and 6000 characters give 6002, stored as 0x72, 0x17. The text
// must stay below 65534 characters for the word to hold it.
std::vector<uint8_t> Block(const std::string& text) {
  std::vector<uint8_t> block(text.size() + 2, 0);
  block[0] = uint8_t((text.size() + 2) & 0xFF);
  block[1] = uint8_t((text.size() + 2) >> 8);
  std::copy(text.begin(), text.end(), block.begin() + 2);
  return block;
}

// Looks at the raw bytes, so text remaining behind a string's length would count as not cleared.
bool ReviewIsZero() {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&CurrentReview);
  for (size_t i = 0; i < sizeof(ReviewRecord); ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

class Pages : public IssueDir {
 protected:
  void SetUp() override {
    IssueDir::SetUp();
    // A filled record beforehand lets the tests tell a page that clears all of it from one that
    // empties just the name.
    CurrentReview = MakeRecord("Left over", 2, 3, 99);
    pc::ConsoleInit();
    InitAnsiState();
  }
};

struct SplitCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

TEST_F(Pages, ArticleTextIsSplitAtCarriageReturns) {
  // The carriage return ends a line and line feeds are dropped wherever they stand, so a text
  // ending in "\r\n" has one more, empty line. The "\xFA" stands apart from the "3" because the
  // compiler would otherwise read the digit as part of the hex escape.
  const SplitCase cases[] = {
      {"61 characters keep 60",
       std::string(61, 'x') + "\r\nnext\r\n",
       {std::string(60, 'x'), "next", ""}},
      {"two carriage returns give an empty line", "a\r\r\nb", {"a", "", "b"}},
      {"a lone line feed gives none", "a\nb\r\n", {"ab", ""}},
      {"no line ending", "only", {"only"}},
      {"escapes stay",
       "\x1b[1m\xFA"
       "3",
       {"\x1b[1m\xFA"
        "3"}},
  };
  for (const SplitCase& c : cases) {
    // BuildArticle does not clear the page itself, so each case has to start from an empty one.
    for (auto& line : PageBuffer) line.Clear();
    const std::vector<uint8_t> block = Block(c.text);
    BuildArticle(block.data(), 0);
    ASSERT_EQ(PageLineCount, c.lines.size()) << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(PageBuffer[i + 1].Str(), c.lines[i]) << c.what << " line " << i + 1;
    }
    EXPECT_EQ(LinesPerPage, 29);
    EXPECT_TRUE(ReviewIsZero()) << c.what;
  }
}

// The work buffer holds 5000 bytes and the page 125 lines.
TEST_F(Pages, OversizedArticlesAreCut) {
  std::string many;
  for (int i = 0; i < 200; ++i) {
    many += 'l';
    many += std::to_string(i);
    many += "\r\n";
  }
  BuildArticle(Block(many).data(), 0);
  EXPECT_EQ(PageLineCount, 125);
  EXPECT_EQ(PageBuffer[125].Str(), "l124");
  for (auto& line : PageBuffer) line.Clear();
  std::string long_text(6000, 'y');
  long_text[4999] = '\r';
  long_text[5000] = '\r';  // past the buffer: not seen
  BuildArticle(Block(long_text).data(), 0);
  EXPECT_EQ(PageLineCount, 2);
  EXPECT_EQ(PageBuffer[1].length, 60);
}

TEST_F(Pages, TextModeWritesOnlyToTheConsole) {
  PageBuffer[3].Assign("stale");
  const std::vector<uint8_t> block = Block("Hi\r\n\x1b[1;31mX");
  BuildArticle(block.data(), 1);
  EXPECT_EQ(PageBuffer[3].Str(), "stale");  // clearing is BuildPage's step
  EXPECT_EQ(pc::Mem(0xB800, 0), 'H');
  // A screen row is 80 cells of a character and a colour byte, so offset 160 starts the second
  // row.
  EXPECT_EQ(pc::Mem(0xB800, 160), 'X');
  // Red is 4 in the colour byte and bold adds 8.
  EXPECT_EQ(pc::Mem(0xB800, 161), 12);
}

TEST_F(Pages, TablesAndEmptyCodes) {
  BuildPage(kSizeTablePage, 0);
  EXPECT_EQ(PageLineCount, 44);
  EXPECT_EQ(LinesPerPage, 26);
  EXPECT_TRUE(CurrentReview.game_name.Empty());
  EXPECT_EQ(int32_t{CurrentReview.zip_size}, 99);  // only the name is emptied
  BuildPage(kScoreTablePage, 0);
  EXPECT_EQ(PageLineCount, 44);
  for (const PageCode code : {PageCode(51), PageCode(59), PageCode(62), PageCode(70), PageCode(71),
                              PageCode(99), PageCode(255)}) {
    // Set again for each code, since the page before has already emptied the name.
    CurrentReview = MakeRecord("Left over", 2, 3, 99);
    BuildPage(code, 0);
    EXPECT_EQ(PageLineCount, 0) << int(code);
    EXPECT_TRUE(CurrentReview.game_name.Empty()) << int(code);
    for (int i = 1; i <= kPageLines; ++i) EXPECT_TRUE(PageBuffer[i].Empty()) << int(code);
  }
}

TEST_F(Pages, ReviewCodesLoadTheReview) {
  ReviewRecord r = MakeRecord("Page Review", 1, 1);
  r.review_line_count = 1;
  WriteIndex({r});
  WriteText({"text"});
  PageBuffer[100].Assign("stale");
  BuildPage(0, 0);
  EXPECT_EQ(PageLineCount, 20);
  EXPECT_EQ(LinesPerPage, 26);
  EXPECT_EQ(CurrentReview.game_name.Str(), "Page Review");
  EXPECT_TRUE(PageBuffer[100].Empty());
}

TEST_F(Pages, EveryArticleOfTheIssue) {
  // Each pair is a page code and its line count, which includes the empty line after the final
  // line ending.
  const std::pair<PageCode, int> articles[] = {{100, 28}, {101, 44}, {102, 63}, {103, 90},
                                               {112, 22}, {113, 53}, {114, 41}, {80, 51}};
  for (const auto& [code, lines] : articles) {
    ASSERT_NE(FindArticleBlock(code), nullptr) << int(code);
    BuildPage(code, 0);
    EXPECT_EQ(PageLineCount, lines) << int(code);
    EXPECT_EQ(LinesPerPage, 29);
    EXPECT_TRUE(ReviewIsZero());
    EXPECT_TRUE(PageBuffer[lines].Empty()) << "the last line of " << int(code);
    for (int i = 1; i <= lines; ++i) EXPECT_LE(PageBuffer[i].length, 50) << int(code);
  }
  // The text-mode screen, in line mode, has its 61 lines.
  BuildPage(110, 0);
  EXPECT_EQ(PageLineCount, 61);
  // Fills the buffer first, so that the check below proves text mode clears it and puts no lines
  // in.
  for (auto& line : PageBuffer) line.Assign("x");
  BuildPage(110, 1);
  for (int i = 1; i <= kPageLines; ++i) EXPECT_TRUE(PageBuffer[i].Empty());
}

}  // namespace
