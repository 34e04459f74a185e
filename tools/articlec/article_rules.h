#pragma once
// The rules every article block of the issue keeps, and the step that turns
// one source file into its block. A page article is printable text that the
// page font draws (space to the grave accent, letters of either case), at
// most 50 characters a line, ending with a carriage return and line feed,
// its title underlined with "=" and followed by an empty line, each later
// heading underlined with "-" of its length and standing after an empty line;
// the bulletin-board screen is raw code page 437 bytes with escape
// sequences. Either way its lines end in CR LF in the block whatever the
// file uses, its line count (carriage returns + 1) is fixed per code, and
// the block (the 16-bit little-endian length, counting its own two bytes,
// then the text) is 899 to 4464 bytes long.
#include <cstdint>
#include <string>
#include <string_view>

enum class ArticleKind { Page, Screen };

struct ArticleRule {
  uint8_t code = 0;
  ArticleKind kind = ArticleKind::Page;
  int line_count = 0;
};

constexpr int ArticleRuleCount = 9;
extern const ArticleRule ArticleRules[ArticleRuleCount];

constexpr int PageWidthChars = 50;
constexpr size_t MinBlockBytes = 899;
constexpr size_t MaxBlockBytes = 4464;

// The rule for a code, or nullptr when the issue carries no article there.
const ArticleRule* FindArticleRule(uint8_t code);

// Builds the block for one source file into `block`. On a broken rule it
// returns false and says what and where in `error` ("line 12: ...").
bool BuildArticleBlock(const ArticleRule& rule, std::string_view source, std::string& block,
                       std::string& error);
