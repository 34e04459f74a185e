#pragma once
// The mouse pointer on the 320x200 screen: a software cursor with the pixels
// under it saved, clicks turned into key codes through the click regions,
// click beeps and the flash of palette entry 31.
#include <cstdint>

#include "vga/key_code.h"

struct ClickRegion {
  uint16_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive bounds
  KeyCode code = 0;
};

inline constexpr int kMaxRegions = 30;
extern ClickRegion ClickRegions[kMaxRegions + 1];  // 1..30 used
extern uint8_t RegionCount;

// What a poll does with the cursor besides reading the mouse and the click:
// kMove redraws it where the pointer is now when it moved, kShow draws it
// there, kHide takes it off the screen (and reports no click), kCheck leaves
// the screen alone.
enum class PollMode : uint8_t { kMove = 0, kShow = 1, kHide = 2, kCheck = 3 };

extern bool UseMouse;
extern int16_t PointerX, PointerY;  // newest position; 0..310, 10..189
extern int16_t CursorX, CursorY;    // where the cursor was last drawn
inline constexpr int kPointerXDivisor = 5;
extern uint8_t SaveUnder[121];  // 11x11 pixels under the drawn cursor
extern const uint8_t CursorSprite[121];

// A press of the left button acts once, at the poll that first sees it down.
// Held on, it acts again only after kClickRepeatDelayNs of machine time, and
// from then on at every poll that tests it, as a held key's typematic repeat
// does; so an ordinary click of about 100 ms is one click.
inline constexpr int64_t kClickRepeatDelayNs = 500'000'000;
extern bool ButtonHeld;          // down at the last poll that looked
extern int64_t ButtonPressedNs;  // machine time of the press that holds it

// True when a mouse driver is installed (judged from vector 33h).
bool DetectMouse();
// Mouse ranges 0..1550 and 10..189 (called once when a driver is present).
void SetMouseRanges();
// One poll: keeps the music looping, reads the mouse, does what the mode
// says with the cursor and, when the left button clicks (a press, or a hold
// past the repeat delay, as above), beeps and flashes for every region under
// the hot spot (the pointer + 5, 5). Returns the code of the last such
// region, or 0. Regions 1..RegionCount count, at most 30.
KeyCode PollPointer(PollMode mode);
// Waits for a key and discards it (both codes of an extended key).
void WaitKey();
