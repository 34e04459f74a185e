#pragma once
// What stands behind the menus and pages: the background picture, or the
// blue gradient of the page viewer in bands of four rows.
//
// The gradient fills band b (rows 4b..4b+3) with colour 51 + b, from blue 4
// at the top down to blue 53. Its height depends on the kind: the whole
// screen, or only the text area above the buttons (rows 0..187) or above a
// review's score bars (rows 0..167); the rows below keep what is drawn
// there. The two partial kinds first take the pointer off the screen.
#include <cstdint>

enum class BackdropMode : uint8_t { kPicture = 0, kGradient = 1 };
enum class BackdropKind : uint8_t { kAboveButtons = 0, kWholeScreen = 1, kAboveScoreBars = 2 };

// The 64000 bytes of BackgroundPicture into the frame buffer.
void CopyBackground();
// Repaints the backdrop. After the gradient the pointer's save-under buffer
// is cleared, since the pixels it kept are gone.
void RestoreBackdrop(BackdropMode mode, BackdropKind kind);
