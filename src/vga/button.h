#pragma once
// Bevelled buttons with a caption, for "Quit", "Back", "Page Up" and the
// like.
//
// For a caption of n characters at (x, y) the button covers columns
// x - 2 .. x + 6n + 2 and rows y - 1 .. y + 7: highlight (32) along the top
// and left edges, face (33) inside, shadow (34) along the bottom and right
// edges; the top-right corner is highlight, the bottom-left shadow. The
// caption is drawn with DrawText in colour 4, which leaves
// CurrentTextColour at 4.
#include <cstdint>
#include <string_view>

void DrawButton(int16_t x, int16_t y, std::string_view caption);
