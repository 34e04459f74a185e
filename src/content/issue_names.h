#pragma once
// The names of the tracked groups and types of game, by their
// numbers in the review records (0 is "Other"). The program's tables
// (content/issue_files.h) and the compiler of the issue files both take them
// from here.
#include <string_view>

inline constexpr int kGroupCount = 14;
inline constexpr int kGameTypeCount = 9;

struct GroupNameTexts {
  std::string_view short_name;  // review headers
  std::string_view long_name;   // release-list headings and statistics
};

inline constexpr GroupNameTexts kGroupNameTexts[kGroupCount + 1] = {
    {"Other", "Other"},
    {"QUASAR", "Quasar Crack Team"},
    {"LODESTAR", "Lodestar International"},
    {"IRONWOOD", "Ironwood Releasing"},
    {"CATALYST", "Catalyst Software Division"},
    {"GRIMOIRE", "The Grimoire Circle"},
    {"HALCYON", "Halcyon Data Works"},
    {"MANTIS", "Mantis Cracking Corps"},
    {"OUTRIDER", "Outriders of the Net"},
    {"PENUMBRA", "Penumbra Software Guild"},
    {"REDSHIFT", "Redshift Couriers"},
    {"SABLE", "Sable Incorporated"},
    {"TANGENT", "Tangent Distribution Network"},
    {"WYVERN", "Wyvern Warez Alliance"},
    {"ZEPHYR", "Zephyr Release Team"},
};

inline constexpr std::string_view kGameTypeNameTexts[kGameTypeCount + 1] = {
    "Other",
    "Action/Arcade",
    "Educational",
    "Board Game",
    "Role Playing",
    "Sports Simulation",
    "Flight Simulation",
    "Auto Simulation",
    "Graphic Adventure",
    "Text Adventure",
};
