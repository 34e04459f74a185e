/*
 * Turns captured pages and the issue's constant tables into the strings the export writes. The
 * lookups scan their tables from the front, so the first match wins.
 */
#include "export/words.h"

#include <cstdio>

#include "content/page_viewer.h"
#include "host/cp437.h"

namespace archive {

std::string Utf8(std::string_view pc_text) {
  return host::Cp437ToUtf8(pc_text);
}

std::string Number(const char* format, int n) {
  // Room for 15 characters and the terminating zero; snprintf cuts off a longer result.
  char text[16];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

std::string PageText(const PageShot& page) {
  std::string text;
  for (const std::string& line : page.lines) text += Utf8(RemoveEscapes(line)) + "\n";
  return text;
}

std::string IssueName() {
  return std::string(kMagazine) + " " + std::string(kIssue);
}

std::string_view StaffFor(std::string_view role) {
  for (const StaffMember& member : kStaff) {
    // A prefix is enough, so an empty role would give the first member.
    if (member.role.starts_with(role)) return member.handle;
  }
  return {};
}

std::string SongCredit(std::string (*shown)(std::string_view)) {
  return "\"" + shown(kSongTitle) + "\" by " + shown(kSongAuthor) +
         (kSongLicence.empty() ? "" : ", licence " + shown(kSongLicence));
}

bool SongIsBorrowed() {
  for (const StaffMember& member : kStaff) {
    if (member.handle == kSongAuthor) return false;
  }
  return true;
}

const Board* BoardIn(std::string_view title) {
  for (const Board& board : kBoards) {
    // Case counts in this search. The pointer returned is into kBoards.
    if (title.find(board.name) != std::string_view::npos) return &board;
  }
  return nullptr;
}

}  // namespace archive
