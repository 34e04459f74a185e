#pragma once
// The issue's own words as the archive's pages and tags use them: PC text
// in UTF-8, its numbers, its name, its staff and boards.
#include <string>
#include <string_view>

#include "export/walk.h"
#include "issue_data.h"

namespace archive {

// PC characters (code page 437) as UTF-8.
std::string Utf8(std::string_view pc_text);
// n by a printf format ("%02d").
std::string Number(const char* format, int n);
// A page's lines as the extract writes them, in UTF-8, one "\n" a line.
std::string PageText(const PageShot& page);
// "VOK Issue #6".
std::string IssueName();
// The staff member whose role begins with role.
std::string_view StaffFor(std::string_view role);
// The song's credit, as the manifest gives it: "\"Afterglow\" by Halfnote",
// with ", licence L" after it when the manifest names the licence; each
// value passed through shown (HTML's Escape on a page), the quotes not.
std::string SongCredit(std::string (*shown)(std::string_view));
// A song whose author is none of the staff's handles: not the issue's own.
bool SongIsBorrowed();
// The board whose name a title holds, or null.
const Board* BoardIn(std::string_view title);

}  // namespace archive
