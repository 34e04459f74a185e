#pragma once
// The one reader of an issue's files, for every tool of the kit: a file the
// walk listed (issue_folder.h) read whole within its kind's size.
//
// ReadIssueText takes UTF-8 text (the manifest, reviews, articles, the
// bible, the art's text files): a byte-order mark at its start is dropped
// and every CR LF becomes LF, so files saved on any system read alike; a
// byte that is not UTF-8 is named at its line and column. ReadScreenBytes
// takes a screen's code page 437 bytes as they are, and refuses a screen
// saved as UTF-8 (which would show as "Caf├⌐"). ReadIssueBytes takes any
// file's bytes (the song, the pictures). Each says what is wrong as a
// Diagnostic at the file and returns false.
//
// The menu font draws the characters space to "`" (a..z as A..Z): the
// reviews, the pages, the menus and the pictures' words are drawn in it.
// FontDraws says whether it draws a code page 437 byte; FontProblems names
// every character of a UTF-8 line it cannot draw, as "U+00E9 é", at its
// column.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"
#include "issue_folder.h"

bool ReadIssueBytes(const IssueFile& file, std::string& bytes, std::vector<Diagnostic>& problems);
bool ReadIssueText(const IssueFile& file, std::string& text, std::vector<Diagnostic>& problems);
bool ReadScreenBytes(const IssueFile& file, std::string& bytes, std::vector<Diagnostic>& problems);

inline bool FontDraws(uint8_t ch) {
  const uint8_t upper = (ch >= 'a' && ch <= 'z') ? uint8_t(ch - 32) : ch;
  return upper >= 32 && upper <= 96;
}
inline constexpr const char* kFontRange = "the menu font draws space to ` and a to z as A to Z";

// One diagnostic at (file, line, column of the character) for each
// character of `utf8` the font cannot draw; `what` names the text ("the
// review's text"). The columns count characters from `first_column`.
void FontProblems(std::string_view utf8, const std::string& file, int line, int first_column,
                  const std::string& what, std::vector<Diagnostic>& problems);
