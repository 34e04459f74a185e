#include <iterator>
#include <string>

#include "content/ansi.h"
#include "content/page_viewer.h"
#include "embedded/files.h"
#include "issue_data.h"
#include "menu/menu_loop.h"
#include "menu/menu_place.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "music/player.h"
#include "pc/console.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "shell/credits.h"
#include "shell/program_state.h"
#include "shell/vok.h"
#include "vga/backdrop.h"
#include "vga/balls.h"
#include "vga/font.h"
#include "vga/intro.h"
#include "vga/palette.h"
#include "vga/pointer.h"
#include "vga/screen.h"

namespace {

void StartUp() {
  try {
    ExtractFiles();
    pc::ConsoleInit();
    PrerenderFont(1);
    PrerenderFont(2);
    InitMenuTree();
    ForgetBalls();
    InitPlayer();
    InitAnsiState();
  } catch (const pc::ProgramStop& stop) {
    // Before the report is installed, a stop ends with the run-time's own
    // line on the screen; it goes to the standard error too, and what the
    // extraction had written goes with it.
    if (stop.location != pc::FarPtr{}) {
      pc::WriteStdErrLine("vok: " + pc::RuntimeErrorLine(stop.code, stop.location));
    }
    RemoveWrittenFiles();
    throw;
  }

  pc::SetExitProc(&ErrorReport);
  BuildReleaseLists(SortMode);
  for (uint8_t& b : SaveUnder) b = 0;
  pc::WriteLn();
  pc::TextColor(15);
  SoundPort = DetectBlaster();
  pc::WriteLn(SoundPort != 0 ? "Soundblaster detected." : "Soundblaster not detected.");
  const bool driver = DetectMouse();
  pc::WriteLn(driver ? "Mouse detected." : "Mouse not detected.");
  // A run that starts where the last one was (vok --place, for an editor's
  // preview) takes that run's answer instead of asking again.
  if (const int mouse = PlacedMouse(StartPlace); driver && mouse >= 0) {
    SetMouseRanges();
    UseMouse = mouse == 1;
    pc::WriteLn();
    pc::WriteLn("Please wait...");
  } else {
    ChooseInputDevice(driver);
  }
  TextPaletteFade();
  if (SoundPort != 0 && LoadAndPlay(kModuleName, SoundPort, kMusicRateHz) == 1) {
    pc::WriteLn("vok.snd not found!");
    pc::Halt(1);
  }
  SetVideoMode(0x13);
  if (StartPage < 0 && StartPlace.empty()) RunIntro();
  BlackOutAll();
  CopyBackground();
  FadeInBackground();
}

void ShutDown() {
  RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
  FadeOutBackground(&LowerVolume);
  SetVideoMode(0x03);
  ShowCredits();
  if (SoundPort != 0) StopMusic();
  RemoveFiles();
  WriteExitSignature();
  pc::SetExitProc(nullptr);
}

}  // namespace

// Four steps a level, at entries 150, 180, 210 and 240: 64 levels take a
// full 256 down to 0 as the picture reaches black.
void LowerVolume(uint8_t index) {
  if (SoundPort != 0 && index % 30 == 0 && MusicVolume > 0) MusicVolume = uint16_t(MusicVolume - 1);
}

void ChooseInputDevice(bool driver_present) {
  if (driver_present) SetMouseRanges();
  UseMouse = driver_present;
  if (driver_present) {
    pc::WriteLn();
    pc::Write("Use:  ");
    pc::Write("[M]ouse ");
    pc::Write("[N]one");
    for (;;) {
      const KeyCode key = ReadKeyCode();  // an extended key matches neither
      if (key == 'M') break;
      if (key == 'N') {
        UseMouse = false;
        break;
      }
    }
  }
  pc::WriteLn();
  pc::WriteLn("Please wait...");
}

void TextPaletteFade() {
  uint8_t colours[16][3] = {};
  const auto dac_register = [](int attribute) {
    pc::Regs r;
    r.ax = 0x1007;
    r.bx = uint16_t(attribute);
    pc::VideoInt(r);
    return r.bh();
  };
  for (int a = 0; a < 16; ++a) {
    pc::Regs r;
    r.ax = 0x1015;
    r.bx = dac_register(a);
    pc::VideoInt(r);
    colours[a][0] = r.dh();
    colours[a][1] = r.ch();
    colours[a][2] = r.cl();
  }
  for (int a = 0; a < 16; ++a) {
    for (;;) {
      bool changed = false;
      for (uint8_t& c : colours[a]) {
        if (c > 4) {
          c = uint8_t(c - 4);
          changed = true;
        }
      }
      if (!changed) break;
      pc::Regs r;
      r.ax = 0x1010;
      r.bx = dac_register(a);
      r.dx = uint16_t(colours[a][0] << 8);
      r.cx = uint16_t((colours[a][1] << 8) | colours[a][2]);
      pc::VideoInt(r);
    }
  }
}

void WriteExitSignature() {
  pc::DisableInterrupts();
  pc::SetMemW(pc::kBiosDataSeg, pc::kKbdHead, 0x1E);
  const int keys = int(std::size(ExitSignature));
  pc::SetMemW(pc::kBiosDataSeg, pc::kKbdTail, uint16_t(0x1E + 2 * keys));
  for (int k = 0; k < keys; ++k)
    pc::SetMemW(pc::kBiosDataSeg, uint16_t(0x1E + 2 * k), ExitSignature[k]);
  pc::EnableInterrupts();
}

void ErrorReport(int16_t exit_code, pc::FarPtr location) {
  pc::SetExitProc(nullptr);
  // The timer interrupt points into the program while the music plays.
  if (SoundPort != 0) StopMusic();
  SetVideoMode(0x03);
  pc::WriteLn("Our apologies, an error has occured.  Please contact a " +
              std::string(kMagazineName) + " member with the");
  pc::WriteLn("following information: ");
  pc::WriteLn();
  const std::string line = "Runtime Error " + std::to_string(exit_code) + " at " +
                           std::to_string(location.seg) + ":" + std::to_string(location.ofs);
  pc::WriteLn("  " + line);
  pc::WriteLn();
  pc::WriteLn("Please also include a brief description of what the magazine was doing when");
  pc::WriteLn("the error occured.");
  pc::WriteLn();
  // The reader's folder keeps nothing of this run, and a script or a log
  // learns why it ended; the report and its code stay as they were.
  pc::WriteStdErrLine("vok: " + line);
  RemoveWrittenFiles();
  // Ends with the stop's own code, not 0: an error is not a success.
  pc::Halt(uint16_t(exit_code));
}

int StartPage = -1;
std::string StartPlace;

void VokMain() {
  ResetProgramState();
  try {
    StartUp();
    GoToMenuPlace(StartPlace);
    if (StartPage >= 0) {
      ShowPage(uint8_t(StartPage));
      RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
    }
    RunMenuLoop();
    ShutDown();
  } catch (const pc::QuitRequest&) {
    // The host asked to quit (window closed, a signal, the script's end):
    // leave as a reader would want, with nothing left behind and no report.
    pc::AcknowledgeQuit();
    pc::SetExitProc(nullptr);
    if (SoundPort != 0) StopMusic();
    const uint16_t failure = RemoveWrittenFiles();
    if (failure != 0) pc::Halt(failure);
  }
}
