#pragma once
// The rules every article block of an issue keeps, and the step that turns
// one source file into its block. The articles are its files
// articles/NNN-*.txt (pages for the page viewer) and ansi/NNN-*.ans
// (text-mode screens), NNN the page code, one file a code.
//
// A page article is printable text that the page font draws (space to the
// grave accent, letters of either case), at most 50 characters a line (the
// columns the viewer shows) and 125 lines (the page buffer), ending with a
// carriage return and line feed, its title underlined with "=" and followed
// by an empty line, each later heading underlined with "-" of its length and
// standing after an empty line; a screen is raw code page 437 bytes with
// escape sequences. Either way its lines end in CR LF in the block whatever
// the file uses, and the text fits the page builder's 5000-byte work buffer;
// the block is the 16-bit little-endian length, counting its own two bytes,
// then the text. An issue may also fix a code's line count (line_count;
// the shipped issue's proofs).
#include <cstdint>
#include <string>
#include <string_view>

#include "content/issue_files.h"
#include "content/page_builder.h"

enum class ArticleKind { Page, Screen };

struct ArticleRule {
  uint8_t code = 0;
  ArticleKind kind = ArticleKind::Page;
  int line_count = 0;  // 0: any count within the limits
};

constexpr int kFirstArticleCode = kLastLaidOutPage + 1;
constexpr int kLastArticleCode = 255;
constexpr int PageWidthChars = kShownLineColumns;
constexpr int MaxPageLines = kPageLines;
constexpr size_t MaxTextBytes = kArticleBufferBytes;

// The rule for the file named `name` (its name alone, "101-warez.txt"):
// its code from the three digits before the first "-", its kind from the
// extension (.txt a page, .ans a screen). False, with what is wrong in
// `error`, for another name or a code outside 71..255.
bool ArticleRuleOfFile(std::string_view name, ArticleRule& rule, std::string& error);

// Builds the block for one source file into `block`. On a broken rule it
// returns false and says what and where in `error` ("line 12: ...").
bool BuildArticleBlock(const ArticleRule& rule, std::string_view source, std::string& block,
                       std::string& error);
