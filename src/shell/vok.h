#pragma once
// The magazine's entry and its way back to DOS: the start-up in its fixed
// order, the console dialogue, the intro, the menu loop, the shutdown with
// the credits and the keyboard signature, and the error report that
// replaces every other end.
#include <cstdint>
#include <string>

#include "pc/interrupts.h"

// The program: starts from the power-on state (shell/program_state.h), runs
// start-up, menus and shutdown. A quit request of the
// host unwinds to here, which stops the music, removes the data files and
// returns (exit code 0, no report).
void VokMain();
// The page VokMain opens first, after the start-up and without the intro,
// before the menus (vok --page N); -1 for none, as the magazine runs.
extern int StartPage;
// The menu VokMain starts at, without the intro, as menu/menu_place.h
// writes it (vok --place FILE); empty for the top menu, after the intro.
extern std::string StartPlace;

// The report for every end but the normal one (once start-up has installed
// it); the same line on the standard error, the data files this run wrote
// deleted; ends the program with the stop's own exit code.
void ErrorReport(int16_t exit_code, pc::FarPtr location);
// The start-up prompt; sets UseMouse.
void ChooseInputDevice(bool driver_present);
// Darkens the 16 text colours through the video BIOS.
void TextPaletteFade();
// The closing fade's action after palette entry index: with a sound card,
// MusicVolume one down at the multiples of 30, never below 0.
void LowerVolume(uint8_t index);
// The ExitSignature (issue_data.h, "··V·O·K··") into the BIOS
// keyboard buffer, for the DOS prompt.
void WriteExitSignature();
