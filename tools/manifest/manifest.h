#pragma once
// The issue's manifest (issue.txt in the issue's folder) and the program's
// tables made from it.
//
// The manifest is UTF-8 text of "key: value" lines, as the review sources'
// headers are; "#" lines and empty lines are skipped. A value of several
// fields separates them with " | "; the last field is taken as written
// (leading spaces count: the credits are laid out with them), the others
// without their surrounding spaces. docs/making-an-issue.md lists the keys
// and what their values hold.
//
// ReadManifest checks every rule the engine relies on and reports each
// broken one, all of them, as "file:line:column: what is wrong (the
// limit)"; it returns true when there was none. ManifestHeader writes the
// tables the program, the tools and the tests include ("issue_data.h").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"

namespace manifest {

// The engine's limits, named where they come from.
inline constexpr int kMaxGroups = 14;      // menus 9..23 hold one list per group and "Other"
inline constexpr int kMaxTypes = 14;       // the same lists, by type of game
inline constexpr int kMaxNameLength = 35;  // the names' 35-character strings
// The keyboard buffer holds 15 keys: the signature's n letters, the n - 1
// dots between them and two dots on each side.
inline constexpr int kMaxSignatureLength = 6;
inline constexpr int kMaxItemText = 50;    // a menu item's 50-character string
inline constexpr int kLastStaticMenu = 6;  // menus 7 and 8 list the groups and types
inline constexpr int kMenuSlots = 16;      // the slots of a menu
inline constexpr int kMaxCreditLines =
    23;                                    // the text screen's 25 rows less the prompt and a margin
inline constexpr int kMaxCreditText = 79;  // one row of 80 columns without wrapping
// The song's credit stays one line of the archive's music page.
inline constexpr int kMaxSongText = 60;      // its title, its author
inline constexpr int kMaxSongLicence = 100;  // its licence

using Diagnostic = ::Diagnostic;  // "file:line:column: message" (diagnostic.h)

struct GroupEntry {
  std::string short_name, long_name;  // code page 437
  int32_t preset_bytes = 0;
};

struct ItemEntry {
  int menu = 0, slot = 0;
  int line = 0;      // of the manifest
  std::string text;  // code page 437
  uint8_t key = 0, action = 0, argument = 0;
};

struct CreditLine {
  int colour = 7;
  std::string text;  // code page 437
};

struct Pair {
  std::string first, second;  // UTF-8
};

struct Manifest {
  std::string magazine, issue, month, month_iso, covers, next_issue;  // UTF-8
  std::string magazine_cp437;  // the magazine's name as the program prints it
  std::string signature;       // the short name typed for the DOS prompt at the exit
  std::string ball_letters;    // the balls' letters (empty: the title's first three)
  // The song's credit (UTF-8): the licence may be empty when the author is
  // one of the staff (the issue's own song).
  std::string song_title, song_author, song_licence;
  std::vector<GroupEntry> groups;  // [0] the other group
  std::vector<std::string> types;  // [0] the other type
  std::vector<Pair> staff, boards;
  // The picture advert's words (the first board's): its panel's lines and
  // the motto under it, as the pictures' generators draw them (UTF-8).
  std::vector<std::string> advert_lines;
  std::string advert_motto;
  std::vector<ItemEntry> items;
  int item_counts[kLastStaticMenu + 1] = {};  // menus 1..6
  std::vector<CreditLine> credits;
  // Where each page code that an item opens was named (for the folder's checks).
  struct PageUse {
    int code = 0, line = 0, column = 0;
    uint8_t action = 0;
    int menu = 0, slot = 0;  // the item that opens it
    bool reached = false;    // a reader can get to that item from menu 1
  };
  std::vector<PageUse> pages;
  // The pages the program carries that no menu opens, on purpose.
  std::vector<int> unlisted_pages;
};

bool ReadManifest(const std::string& file, std::string_view text, Manifest& out,
                  std::vector<Diagnostic>& problems);

// The rules of the menus' tree (menu_checks.cpp), once the items are read:
// every menu 2..6 that has items is reached from menu 1, no item leads to a
// menu without items, no two items shown in a menu have one key. Marks the
// pages a reader reaches.
void CheckMenuTree(const std::string& file, Manifest& m, std::vector<Diagnostic>& problems);

// The C++ header of the tables.
std::string ManifestHeader(const Manifest& m, const std::string& source_name);

}  // namespace manifest
