#pragma once
// The facts that other texts of the issue state about the reviews, compared
// with the compiled records. Each check returns an empty string when all
// agree, else the first disagreement, naming the text and the fact.
//
// - A review's own text: the points it says come off quality ("two points
//   off quality") add up to 20 - quality, and the points of penalty it
//   names ("five points of penalty") add up to the penalty; a review with
//   full quality or no penalty names none.
// - The bible (assets/README.md, UTF-8 Markdown): its table of the reviewed
//   releases (game name, type and number, group, publisher and date,
//   reviewer, per record), its table of the fourteen groups (short and long
//   names, the reviews of each), and its group scores for the issue (the sum of the game scores
//   of a group's releases, written with one decimal as the program's pages
//   write it), for every group that has a release and no other.
// - The release table of "Warez in this Issue": one row per record in
//   record order (number, game name, group, date), and its count of
//   releases per group with the group's long name.
#include <string>
#include <string_view>

#include "issue_source.h"

// `review`, when given, is set to the record that disagrees (-1 for none).
std::string CheckDeductionsStated(const IssueFiles& issue, int* review = nullptr);
std::string CheckBible(std::string_view bible, const IssueFiles& issue);
std::string CheckReleaseTable(std::string_view article, const IssueFiles& issue);
