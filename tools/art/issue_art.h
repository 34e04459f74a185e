#pragma once
// An issue's art drawn by the generators from the issue's own words: the
// magazine's title on the intro logo, the background's emblem and the three
// balls, the issue line under the emblem, and the picture advert's board.
//
// ArtWordsOf takes the words from the manifest: the title from `magazine`,
// the issue line from `issue` and `month` ("Issue #6 - June 1994"), the
// board from the first `board` (its name, and the phone number, the field
// of its facts that begins with "+"), the advert's panel from the `advert
// line`s and its foot from `advert motto`. ArtWordsProblems names every
// word that breaks a limit below. WriteIssueArt writes background.png,
// intro_logo.png, advert.png and balls.txt into an art folder that already
// holds the menu font (glyphs-5x5.txt, glyphs-6x6.txt, drawn by hand); the
// same words give the same bytes every time, and the shipped issue's words
// give its committed files.
#include <string>
#include <vector>

#include "manifest.h"

struct IssueArtWords {
  std::string title;                      // A..Z, 0..9, spaces (title_letters.h)
  std::string ball_letters;               // the balls' letters; empty: the title's first three
  std::string issue_line;                 // under the emblem
  std::string board_name;                 // the advert's big lettering
  std::string board_phone;                // after "BBS"; may be empty
  std::vector<std::string> advert_lines;  // the advert's panel
  std::string advert_motto;               // under the panel; may be empty
};

// Lengths in characters; the texts other than the title are drawn in the
// menu font, which has space to "`" (lower case is drawn as upper case).
inline constexpr int kMaxIssueLine = 50;      // the 5x5 font across the screen
inline constexpr int kMaxBoardNameLine = 21;  // the name's last word, and what precedes it
inline constexpr int kMaxBoardPhone = 18;     // "BBS " and the number, twice size
inline constexpr int kMaxAdvertLines = 5;     // the panel's rows
inline constexpr int kMaxAdvertLine = 38;     // the panel's width
inline constexpr int kMaxAdvertMotto = 44;    // the screen's width

IssueArtWords ArtWordsOf(const manifest::Manifest& m);
std::vector<std::string> ArtWordsProblems(const IssueArtWords& words);

// The pictures of the art folder (background.png, intro_logo.png,
// advert.png) that artgen drew for other words than these: each has the
// palette the generator gives it and other pixels than it draws now. A
// picture of the editor's own, with a palette of its own, is never named.
struct ArtFolder;
std::vector<std::string> StalePictures(const ArtFolder& art, const IssueArtWords& words);

// False with `error` at the first broken word or file that cannot be read
// or written.
bool WriteIssueArt(const IssueArtWords& words, const std::string& art_folder, std::string& error);
