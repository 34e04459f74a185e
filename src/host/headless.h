#pragma once
// The headless host: a virtual clock that moves only when the program waits
// or polls, input from a script, and files for what a reader would see and
// hear (the script: host/script.h). Fully deterministic.
#include <cstdint>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/output_stage.h"
#include "host/script.h"
#include "pc/host.h"

namespace host {

// The rate of the headless recording of what is heard.
inline constexpr uint32_t kHeardRateHz = 48000;

// Runs the program on the headless host as the options say (the script,
// the output folder, the machine-time limit, the card recording); returns
// the program's exit code, or 2 for a script that cannot be read or parsed
// or outputs refused by MakeOutputFolder and CheckOutputs (before anything
// runs). A file that cannot be written at the end is named with its reason
// on stderr, and the run ends with the program's code, or 1 for a run that
// was otherwise a success. SIGINT, SIGTERM and SIGHUP ask the program to
// quit; SIGPIPE is ignored.
int RunHeadless(const Options& options, void (*program)());

// The text screen's 25 lines as UTF-8, trailing blanks dropped, each ended
// by "\n"; WriteText writes them to a file (false with the reason, and no
// partial file, when it cannot).
std::string TextLines();
bool WriteText(const std::string& path, std::string& error);

// What a run writes into the output folder at its end, besides the shots.
inline constexpr const char* kFinalFiles[] = {"final.png", "final.txt", "speaker.txt",
                                              "speaker.wav"};

// Makes the output folder, with its parents, when it is missing; false with
// a message when it cannot be made, is not a folder or cannot be written
// into (a file is made there and removed again to find out).
bool MakeOutputFolder(const std::string& path, std::string& error);

// Before a run: false with a message when --wav or --wav-heard cannot be
// written (a folder, a folder that is missing or refuses it, a file that
// refuses it), or when two of the run's files are one file: the
// recordings, the script, the final files of the output folder and the
// shots (a shot may be taken again under its own name).
bool CheckOutputs(const Options& options, const std::vector<ScriptStep>& steps, std::string& error);

class HeadlessHost : public pc::Host {
 public:
  HeadlessHost(std::vector<ScriptStep> steps, std::string out_dir, int64_t limit_ns,
               std::string dos_dir = ".");

  int64_t Sync(int64_t& now_ns) override;
  void DirectOutput(uint8_t sample, int64_t ns) override;
  void SpeakerChanged(uint16_t hz, int64_t ns) override;

  // Before the program: plays the card and the speaker through the output
  // stage with the filter, as the desktop host would, for Finish.
  void Hear(SoundFilter filter);

  // After the program: final.png and final.txt into the output folder, the
  // speaker's trace (speaker.txt) and sound (speaker.wav) when it sounded,
  // the card's bytes as wav_path and what was heard as heard_path (16-bit,
  // kHeardRateHz) when they are given. False when a file could not be
  // written (error says which).
  bool Finish(const std::string& wav_path, const std::string& heard_path, std::string& error);

 private:
  void HearUntil(int64_t ns);

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  std::string out_dir_;
  std::string dos_dir_;
  int64_t limit_ns_ = 0;
  std::vector<uint8_t> card_;
  uint32_t card_rate_hz_ = 0;
  std::vector<std::pair<int64_t, uint16_t>> tones_;
  bool hearing_ = false;
  OutputStage heard_stage_;
  std::vector<int16_t> heard_;  // from machine time 0
  std::vector<std::string> failures_;
};

}  // namespace host
