/*
 * Carries an issue's words from the manifest to the art generators. ArtWordsOf only collects them,
 * ArtWordsProblems judges them, and WriteIssueArt refuses to draw until that judgement is empty.
 * StalePictures goes the other way: it draws the pictures again in memory and compares them with
 * those found, which works because equal words give equal pixels.
 */
#include "issue_art.h"

#include <cctype>

#include "art_folder.h"
#include "generators.h"
#include "host/cp437.h"
#include "title_letters.h"

namespace {

// Strips spaces only; tabs stay. The second search cannot fail once the first has found a
// character.
std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// What is wrong with a text drawn in the menu font, or "".
std::string FontTextProblem(const std::string& text, int limit) {
  // Counts bytes. That equals characters for text the font can draw, since each of those takes one
  // byte.
  if (text.size() > size_t(limit))
    return "is " + std::to_string(text.size()) + " characters long (at most " +
           std::to_string(limit) + ")";
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast matters: toupper is undefined for the negative values a plain char may hold. Lower
    // case folds into the range, so 'a' (97) passes as 65, while '{' (123) stays outside.
    const int u = std::toupper(static_cast<unsigned char>(text[i]));
    if (u >= 32 && u <= 96) continue;
    // Decodes from the offending byte, so the message names the whole character even if it takes
    // several bytes.
    size_t end = i;
    return "holds " + host::CharacterName(host::NextCodePoint(text, end)) +
           ", which the menu font has not (space to `)";
  }
  return "";
}

}  // namespace

// Checks nothing itself: a manifest without boards leaves the name empty, which ArtWordsProblems
// reports.
IssueArtWords ArtWordsOf(const manifest::Manifest& m) {
  IssueArtWords words;
  words.title = m.magazine;
  words.ball_letters = m.ball_letters;
  words.issue_line = m.issue + " - " + m.month;
  if (!m.boards.empty()) {
    words.board_name = m.boards[0].first;
    const std::string& facts = m.boards[0].second;
    // Walks the comma-separated facts and stops at the first that begins with "+". Without a
    // further comma, `end` becomes the size and `start` one more, which ends the loop. From "a, +1
    // 2, b" it takes "+1 2".
    for (size_t start = 0; start <= facts.size();) {
      size_t end = facts.find(',', start);
      if (end == std::string::npos) end = facts.size();
      const std::string fact = Trimmed(facts.substr(start, end - start));
      if (!fact.empty() && fact[0] == '+') {
        words.board_phone = fact;
        break;
      }
      start = end + 1;
    }
  }
  words.advert_lines = m.advert_lines;
  words.advert_motto = m.advert_motto;
  return words;
}

std::vector<std::string> ArtWordsProblems(const IssueArtWords& words) {
  std::vector<std::string> problems;
  auto check = [&](const std::string& what, const std::string& problem) {
    if (!problem.empty()) problems.push_back(what + " " + problem);
  };
  check("the title \"" + words.title + "\"", TitleProblem(words.title));
  if (!words.ball_letters.empty()) {
    check("the ball letters \"" + words.ball_letters + "\"", TitleProblem(words.ball_letters));
  }
  check("the issue line", FontTextProblem(words.issue_line, kMaxIssueLine));
  const std::string name = Trimmed(words.board_name);
  // The name is checked as two lines, split at its last space: "THE BIG BOARD" gives "BOARD" and
  // "THE BIG", each with its own limit. Without a space, npos + 1 wraps to 0 and the first check
  // covers the whole name.
  const size_t space = name.rfind(' ');
  if (name.empty()) problems.push_back("the advert's board has no name");
  check("the board's name", FontTextProblem(name.substr(space + 1), kMaxBoardNameLine));
  if (space != std::string::npos)
    check("the board's name", FontTextProblem(name.substr(0, space), kMaxBoardNameLine));
  check("the board's phone number", FontTextProblem(words.board_phone, kMaxBoardPhone));
  if (words.advert_lines.empty() || words.advert_lines.size() > size_t(kMaxAdvertLines))
    problems.push_back("the advert has " + std::to_string(words.advert_lines.size()) +
                       " lines (1 to " + std::to_string(kMaxAdvertLines) + ")");
  for (const std::string& line : words.advert_lines)
    check("an advert line", FontTextProblem(line, kMaxAdvertLine));
  check("the advert's motto", FontTextProblem(words.advert_motto, kMaxAdvertMotto));
  return problems;
}

std::vector<std::string> StalePictures(const ArtFolder& art, const IssueArtWords& words) {
  const Fonts fonts{art.glyphs[0], art.glyphs[1]};
  const std::pair<const char*, IndexedImage> drawn[] = {
      {"background.png", MakeBackground(fonts, words)},
      {"intro_logo.png", MakeIntroLogo(words)},
      {"advert.png", MakeAdvert(fonts, words)}};
  // Must keep the order of `drawn`, as the two are compared by index.
  const IndexedImage* found[] = {&art.background, &art.intro, &art.advert};
  std::vector<std::string> stale;
  for (size_t i = 0; i < std::size(drawn); ++i) {
    // An equal palette marks a picture as a generator's work; only then do other pixels mean other
    // words. An imported logo differs in entry 255, so it is passed over.
    if (found[i]->palette == drawn[i].second.palette &&
        found[i]->pixels != drawn[i].second.pixels) {
      stale.push_back(drawn[i].first);
    }
  }
  return stale;
}

bool WriteIssueArt(const IssueArtWords& words, const std::string& art_folder, std::string& error) {
  const std::vector<std::string> problems = ArtWordsProblems(words);
  if (!problems.empty()) {
    // Reports only the first problem; ArtWordsProblems gives the full list.
    error = problems.front();
    return false;
  }
  const std::string dir = art_folder + "/";
  Fonts fonts;
  // The chain runs from left to right and stops at the first failure. Both fonts must be read
  // before the pictures that use them are drawn, and files written before a failure stay written.
  return ReadGlyphs(dir + "glyphs-5x5.txt", 5, fonts.small, error) &&
         ReadGlyphs(dir + "glyphs-6x6.txt", 6, fonts.large, error) &&
         WriteBalls(dir + "balls.txt", MakeBalls(words), error) &&
         WriteIndexedPng(dir + "background.png", MakeBackground(fonts, words), error) &&
         WriteIndexedPng(dir + "intro_logo.png", MakeIntroLogo(words), error) &&
         WriteIndexedPng(dir + "advert.png", MakeAdvert(fonts, words), error);
}
