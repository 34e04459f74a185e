#pragma once
// The command line of vok. With no options it is the magazine in a window,
// exactly as it ran from the DOS prompt; the options describe the emulated
// PC and choose the headless host:
//   --headless --script FILE [--out DIR] [--wav FILE] [--wav-heard FILE]
//   [--max-seconds N]  --sound-filter MODEL (the card's output stage)
//   --export DIR [--force]   the issue written out as a static archive
//   --no-sound-card  --sound-card-port 220 (210..260)  --no-mouse-driver
//   --heap-kb N (free conventional memory, default 560)  --help  --version
//   --save-dir DIR (the window's screenshots, recordings and extracts)
#include <string>

#include "host/output_stage.h"
#include "pc/machine.h"

namespace host {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;  // --version: this build's version string
  std::string script;
  std::string out_dir = ".";
  std::string wav;
  std::string wav_heard;  // what the output stage makes of the sound, at 48 kHz (headless)
  SoundFilter sound_filter = kDefaultSoundFilter;
  std::string save_dir;       // --save-dir: the window's screenshots, recordings, extracts
  std::string export_dir;     // --export: the archive's folder
  bool force = false;         // --force: write into a folder that is not empty
  double max_seconds = 3600;  // machine time after which a headless run is ended
  int page = -1;              // --page: the page opened first, without the intro
  std::string place;          // --place: the file of the reader's menu, read and written
  pc::MachineConfig machine;
  // Not an option: the magazine's name, for the window's title and the
  // system's name of the session (main.cpp sets the issue's).
  std::string magazine;
};

// Fills options from argv; on a bad option returns false with a message
// naming it.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
extern const char* const kUsage;

}  // namespace host
