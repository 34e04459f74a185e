#pragma once
// The page builder: turns a page code into content. Codes 0..50 are the
// reviews, 60 and 61 the size and score tables, codes above 70 the articles
// carried in the program. Mode 0 builds the page in PageBuffer for the page
// viewer; mode 1 sends an article's bytes to the escape interpreter (the
// caller has switched to the 80x25 text mode). A code with no content gives
// an empty page: no lines and an empty game name.
#include <cstdint>

using PageCode = uint8_t;

inline constexpr PageCode kSizeTablePage = 60;
inline constexpr PageCode kScoreTablePage = 61;
inline constexpr PageCode kLastLaidOutPage = 70;  // above: article codes
inline constexpr uint16_t kArticleBufferBytes = 5000;
inline constexpr uint8_t kReviewLinesPerPage = 26;
inline constexpr uint8_t kArticleLinesPerPage = 29;

void BuildPage(PageCode code, uint8_t mode);

// Steps of an article: block is an article block (16-bit little-endian
// length counting its own two bytes, then the text) or nullptr. Clears
// CurrentReview and sets LinesPerPage 29; in mode 0 each carriage return
// starts a new line, line feeds are dropped and a line keeps its first 60
// characters. A text beyond the 5000-byte work buffer keeps its first 5000
// bytes, and one of more than 125 lines its first 125.
void BuildArticle(const uint8_t* block, uint8_t mode);
