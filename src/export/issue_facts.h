#pragma once
// The issue's public facts for the archive's about page: what the reader
// learns from the title screen, the credits and the boards' adverts.
#include <string_view>

namespace archive {

inline constexpr std::string_view kMagazine = "VOK";
inline constexpr std::string_view kIssue = "Issue #6";
inline constexpr std::string_view kMonth = "June 1994";
inline constexpr std::string_view kMonthIso =
    "1994-06";  // the same, as <time> and JSON-LD write it
inline constexpr std::string_view kCovers = "PC game releases of May 1994";
inline constexpr std::string_view kNextIssue = "Issue #7, promised for late July 1994";

struct StaffMember {
  std::string_view handle;
  std::string_view role;
};
inline constexpr StaffMember kStaff[] = {
    {"Mordant", "editor-in-chief, \"Notes from the Editor\""},
    {"Tarsier", "code"},
    {"Pixelgrub", "graphics: title screen, intro logo, balls, VGA advert"},
    {"Halfnote", "music: \"Afterglow\""},
    {"Rustbucket", "ANSI art: the bulletin-board screen"},
    {"Gutterball", "reviews: sports, racing, arcade"},
    {"Vexed", "reviews: role playing, adventures"},
    {"Nightjar", "reviews: flight sims, strategy, board games"},
    {"Calloway", "reviews: stories, and whatever is left over; news"},
};

struct Board {
  std::string_view name;
  std::string_view facts;
};
inline constexpr Board kBoards[] = {
    {"The Ninth Circle", "sysop Cerberus, +1 (313) 555-0199, 4 nodes, VOK distribution site"},
    {"Static Line BBS", "sysop Flatline, +1 (616) 555-0147, 2 nodes, VOK member board"},
};

}  // namespace archive
