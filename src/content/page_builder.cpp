/*
 * Fills the shared page state for one page code. BuildPage resets the line buffer, the line count
 * and the lines per screen, then hands the code to the review loader, a table builder or the
 * article splitter. BuildArticle appends to lines it does not clear itself, so it counts on that
 * reset.
 */
#include "content/page_builder.h"

#include <cstring>

#include "content/ansi.h"
#include "content/article_data.h"
#include "content/issue_files.h"
#include "content/statistics.h"

namespace {

uint8_t ArticleText[kArticleBufferBytes] = {};

}  // namespace

void BuildArticle(const uint8_t* block, uint8_t mode) {
  uint16_t length = 0;
  if (block != nullptr) {
    const uint16_t stored = uint16_t(block[0] | block[1] << 8);
    // A stored length of 0 to 2 means no text; without the test, 1 - 2 would wrap to 65535.
    length = stored > 2 ? uint16_t(stored - 2) : 0;
    if (length > kArticleBufferBytes) length = kArticleBufferBytes;
    std::memcpy(ArticleText, block + 2, length);
  }
  LinesPerPage = kArticleLinesPerPage;
  CurrentReview = ReviewRecord{};
  if (length == 0) return;

  // A text with at least one byte has a first line, so "ab\r\ncd" gives two lines and a closing
  // carriage return adds an empty one.
  PageLineCount = 1;
  for (uint16_t i = 0; i < length; ++i) {
    const uint8_t ch = ArticleText[i];
    if (mode == 1) {
      AnsiPutChar(ch);
    } else if (ch == '\r') {
      if (PageLineCount == kPageLines) return;
      ++PageLineCount;
    } else if (ch != '\n') {
      PString<kPageColumns>& line = PageBuffer[PageLineCount];
      if (line.length < kPageColumns)
        line.Append(std::string_view(reinterpret_cast<const char*>(&ch), 1));
    }
  }
}

void BuildPage(PageCode code, uint8_t mode) {
  for (auto& line : PageBuffer) line.Clear();
  PageLineCount = 0;
  LinesPerPage = kReviewLinesPerPage;
  if (code <= kMaxReviewNumber) {
    LoadReview(code);
  } else if (code == kSizeTablePage) {
    BuildSizeTable();
  } else if (code == kScoreTablePage) {
    BuildScoreTable();
  } else if (code <= kLastLaidOutPage) {
    CurrentReview.game_name.Clear();  // no content: an empty page
  } else {
    BuildArticle(FindArticleBlock(code), mode);
  }
}
