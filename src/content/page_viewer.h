#pragma once
// The page viewer: one page of the issue (a review with its score bars, an
// article or a statistics table) over the gradient backdrop, with paging,
// Quit, and for a review the "Extract" into a text file.
#include <cstdint>
#include <string>
#include <string_view>

// Shows page `code` until the reader quits it.
void ShowPage(uint8_t code);
// Repaints the backdrop (kind 1 on the first display, 0 after a page turn)
// and draws the lines from top_line on.
void DrawPageLines(int kind, int top_line);
void DrawScoreBar(int16_t x, int16_t y, uint8_t value);
// What every extract's file name ends with.
inline constexpr std::string_view kExtractSuffix = ".rev";
// Writes the current review into its ".rev" file, then signals with tones.
void ExtractReview();
// A page line as the extract writes it: every colour and style escape (0xFA
// or 0xFB and the character after it) removed, everything else kept.
std::string RemoveEscapes(std::string_view line);
// The extract's file name: the first eight characters of the game name with
// each space, "&", ",", ".", ":" and ";" made "_" (and every character that
// a file system refuses or that would change the path too), then ".rev".
std::string ExtractFileName(std::string_view game_name);
