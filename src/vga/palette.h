#pragma once
// The menu screen's palette: black-outs, the fixed colours and the fades of
// the background picture. Nothing here remembers the current palette: a
// fade-in always starts from black and a fade-out from the table values.
//
// Both fades step the level 0..63 (in) or 63..0 (out) over entries
// 130..255, each component min(BackgroundPalette value, level), and wait
// 1 ms after the entries 140, 160, ..., 240 of every level: a fade takes a
// little over 64 x 6 ms.
#include <cstdint>

// All 256 entries to black, streamed from index 0.
void BlackOutAll();
// Entry 0 and entries 130..255 to black; 1..129 keep their values.
void BlackOutBackground();
// The fixed colours, in this order: the gradient 50..100, the balls
// 101..116, the click flash and bevel 31..34, the red ramps 21..30, then
// the text ramps green 1..5, red 6..10, blue 11..15, grey 16..20.
void LoadFixedColours();
// Entry 0 to black, entries 130..255 up from black to BackgroundPalette,
// then LoadFixedColours.
void FadeInBackground();

// Called after each entry of a fade-out is written, with its index.
using PaletteEntryAction = void (*)(uint8_t index);
// Entries 130..255 down from BackgroundPalette to black; entries 0..129 are
// not touched.
void FadeOutBackground(PaletteEntryAction action = nullptr);
