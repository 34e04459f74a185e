#pragma once
// The two group rankings shown as pages: by size (page code 60) and by
// score (page code 61). Each fills lines 1..44 of PageBuffer: this issue's
// ranking on the first screen page of 26 lines, the cumulative ranking (the
// figures carried over from earlier issues plus this issue's) from line 27.
// CurrentReview keeps its fields except the game name, which is emptied.
#include <cstdint>
#include <string>

// Figures of all earlier issues, groups 1..14; all 0 in this issue.
extern const int32_t PreviousMeggage[15];
extern const double PreviousScore[15];

void BuildSizeTable();
void BuildScoreTable();

// max(0, width - used) spaces.
std::string PadToWidth(int width, int used);
