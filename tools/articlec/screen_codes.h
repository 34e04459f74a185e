#pragma once
// The escape codes and the size of a text-mode screen, read as the
// interpreter of content/ansi.cpp reads them. It runs ESC "[", then digits
// and semicolons (at most 50 characters in all, each parameter it takes at
// most two digits), then one of the commands A B C D H J K f m s u; it
// writes anything else out literally, which on a drawn screen is a fault.
// The screen holds 80×25 characters: a move off it is skipped, and writing
// past its last row scrolls the top row away. Each fault is given with its
// place in the source file (line and column from 1, counting bytes; a line
// ends at LF, and a bare LF is read as the CR LF the block carries).
#include <string>
#include <string_view>
#include <vector>

struct ScreenCodeProblem {
  int line = 0;
  int column = 0;
  std::string what;
};

// Every fault in order, the first scroll only (after it every row is off by one).
std::vector<ScreenCodeProblem> ScreenCodeProblems(std::string_view source);
