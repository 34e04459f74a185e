/*
 * Runs the program on machine time against a scripted reader and turns the screen and the sound
 * into files. RunHeadless reads the script and checks the outputs, and only then powers the
 * machine on with a HeadlessHost. During the run Sync plays the steps that are due, while
 * DirectOutput and SpeakerChanged collect sound with its machine time. Finish writes the files
 * once the program has returned, and also reports shots that failed on the way.
 */
#include "host/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "host/cp437.h"
#include "host/display.h"
#include "host/output_file.h"
#include "host/path_checks.h"
#include "host/png.h"
#include "host/quit_requests.h"
#include "host/quoted.h"
#include "host/wav.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/utf8_path.h"
#include "pc/video.h"

namespace host {
namespace {

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return "cannot write " + QuotedPath(path) + ": " + reason;
}

}  // namespace

std::string TextLines() {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    // A cell is two bytes with the character first, so row 1, column 2 is read at offset (80 + 2)
    // * 2 = 164.
    for (int col = 0; col < 80; ++col)
      line += char(pc::Mem(pc::kTextSeg, uint16_t((row * 80 + col) * 2)));
    line = Cp437ToUtf8(line);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

bool WriteText(const std::string& path, std::string& error) {
  return WriteOutput(path, {TextLines()}, error);
}

bool MakeOutputFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::filesystem::path folder = pc::PathFromUtf8(path);
  std::filesystem::create_directories(folder, ec);
  // Asked separately, so that a path that exists but is no folder is refused with a message of its
  // own.
  if (!ec && !std::filesystem::is_directory(folder, ec))
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    error = "cannot make the output folder " + QuotedPath(path) + ": " + ec.message();
    return false;
  }
  std::string reason;
  if (!FolderWritable(folder, reason)) {
    error = "cannot write into the output folder " + QuotedPath(path) + ": " + reason;
    return false;
  }
  return true;
}

bool CheckOutputs(const Options& options, const std::vector<ScriptStep>& steps,
                  std::string& error) {
  namespace fs = std::filesystem;
  for (const auto& [option, path] :
       {std::pair{"--wav", &options.wav}, {"--wav-heard", &options.wav_heard}}) {
    if (path->empty()) continue;
    std::error_code ec;
    const fs::path file = pc::PathFromUtf8(*path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string reason;
    if (fs::is_directory(file, ec)) {
      reason = "it is a folder";
    } else if (!fs::is_directory(folder, ec)) {
      // Without this case a missing folder would only show up when Finish writes the recording,
      // after the whole run.
      reason = "there is no folder " + QuotedPath(pc::Utf8FromPath(folder));
    } else if (fs::exists(fs::symlink_status(file, ec))) {
      // Only reason carries the outcome here and in the branch below: left empty, it means the
      // path can be written. symlink_status does not follow links, so a link whose target is
      // missing comes here and not to the folder test.
      FileWritable(*path, reason);
    } else {
      FolderWritable(folder, reason);
    }
    if (!reason.empty()) {
      error = std::string(option) + " cannot write " + QuotedPath(*path) + ": " + reason;
      return false;
    }
  }
  // Every file of the run, by what it is: two of them on one file would
  // silently replace one by the other (or the script by a recording).
  std::vector<std::pair<std::string, std::string>> files = {
      {"--wav", options.wav}, {"--wav-heard", options.wav_heard}, {"the script", options.script}};
  for (const char* name : kFinalFiles) files.push_back({name, options.out_dir + "/" + name});
  // A set, so a name that several steps use is listed once.
  std::set<std::string> shots;
  for (const ScriptStep& step : steps) {
    if (step.kind == ScriptStep::Kind::kShot) shots.insert(step.name);
  }
  for (const std::string& name : shots) {
    for (const char* extension : {".png", ".txt"}) {
      files.push_back({"shot " + name, options.out_dir + "/" + name + extension});
    }
  }
  // A file is known by its path with links resolved and, when it exists, by
  // its identity (a hard link).
  std::map<std::string, const std::string*> owners;
  for (const auto& [what, path] : files) {
    if (path.empty()) continue;
    std::error_code ec;
    std::vector<std::string> keys = {
        pc::Utf8FromPath(fs::weakly_canonical(fs::absolute(pc::PathFromUtf8(path), ec), ec))};
    // A path that cannot be resolved is known by its spelling as given.
    if (ec) keys[0] = path;
    if (std::string identity = FileIdentity(path); !identity.empty()) keys.push_back(identity);
    for (const std::string& key : keys) {
      // The map points at the labels inside files, which must not grow from here on. A shot named
      // "final" is caught here: its final.png has the key that "final.png" already owns.
      const auto [known, added] = owners.emplace(key, &what);
      if (!added && *known->second != what) {
        error = *known->second + " and " + what + " are one file, " + QuotedPath(path);
        return false;
      }
    }
  }
  return true;
}

HeadlessHost::HeadlessHost(std::vector<ScriptStep> steps, std::string out_dir, int64_t limit_ns,
                           std::string dos_dir)
    : steps_(std::move(steps)),
      out_dir_(std::move(out_dir)),
      dos_dir_(std::move(dos_dir)),
      limit_ns_(limit_ns) {}

// Plays each step due by now_ns, in script order, and returns the machine time of the next event:
// the next step or the limit, whichever is earlier. next_ only moves forward, so no step is played
// twice. With steps at 1 s and 3 s and a limit of 2 s, a call at 1 s plays the first and returns 2
// s; a call at 2 s asks the program to quit.
int64_t HeadlessHost::Sync(int64_t& now_ns) {
  while (next_ < steps_.size() && steps_[next_].at_ns <= now_ns) {
    const ScriptStep& s = steps_[next_++];
    switch (s.kind) {
      case ScriptStep::Kind::kKey:
        pc::PushKey(s.ascii, s.scan);
        break;
      case ScriptStep::Kind::kMouse:
        pc::MoveMouseToPixel(s.x, s.y);
        break;
      case ScriptStep::Kind::kPress:
        pc::SetMouseButtons(1);
        break;
      case ScriptStep::Kind::kRelease:
        pc::SetMouseButtons(0);
        break;
      case ScriptStep::Kind::kClick:
        // Moved first, so that the click falls on the step's pixel.
        pc::MoveMouseToPixel(s.x, s.y);
        pc::ClickMouse(1);
        break;
      case ScriptStep::Kind::kShot: {
        std::string error;
        const std::string png = out_dir_ + "/" + s.name + ".png";
        // A shot that cannot be written does not stop the run; the message waits in failures_ for
        // Finish.
        if (!WritePng(png, RenderDisplay(now_ns), error))
          failures_.push_back(CannotWrite(png, error));
        const std::string txt = out_dir_ + "/" + s.name + ".txt";
        if (pc::CurrentMode() == pc::VideoMode::kText && !WriteText(txt, error)) {
          failures_.push_back(CannotWrite(txt, error));
        }
        break;
      }
      case ScriptStep::Kind::kDelete:
        std::remove((dos_dir_ + "/" + s.name).c_str());
        break;
      // No action of its own. As the last step it still holds the run open until its time, because
      // the quit below waits until next_ has passed the last step.
      case ScriptStep::Kind::kEnd:
        break;
    }
  }
  if (next_ >= steps_.size() || now_ns >= limit_ns_) {
    pc::RequestQuit();
    return std::numeric_limits<int64_t>::max();
  }
  return std::min(steps_[next_].at_ns, limit_ns_);
}

void HeadlessHost::DirectOutput(uint8_t sample, int64_t ns) {
  const double card_rate_hz = double(pc::kPitHz) / pc::TimerDivisor();
  // A WAV file has one rate, so the recording takes that of its first byte. The heard stage is
  // told the rate anew with each byte and so follows changes of the timer.
  if (card_.empty()) card_rate_hz_ = uint32_t(std::lround(card_rate_hz));
  card_.push_back(sample);
  if (hearing_) {
    // The samples before ns are pulled first, so that the new rate and byte act only from ns on.
    HearUntil(ns);
    SetCardRate(heard_stage_, card_rate_hz);
    FeedCardByte(heard_stage_, sample, double(ns));
  }
}

void HeadlessHost::SpeakerChanged(uint16_t hz, int64_t ns) {
  // Kept whether or not the run is being heard, since Finish builds speaker.txt and speaker.wav
  // from this list. A frequency of 0 is silence.
  tones_.emplace_back(ns, hz);
  if (hearing_) {
    HearUntil(ns);
    FeedSpeakerTone(heard_stage_, hz, double(ns));
  }
}

void HeadlessHost::Hear(SoundFilter filter) {
  hearing_ = true;
  ResetOutputStage(heard_stage_, filter, kHeardRateHz, 0);
}

// Brings heard_ up to machine time ns. Its size is the number of samples already pulled, so with
// 100 held and 148 due, 48 are added at the end. Two events within one sample add nothing the
// second time.
void HeadlessHost::HearUntil(int64_t ns) {
  const size_t have = heard_.size();
  const int64_t due = SampleAt(heard_stage_, double(ns));
  if (due <= int64_t(have)) return;
  heard_.resize(size_t(due));
  // The address is taken after the resize, which may have moved the samples.
  PullSamples(heard_stage_, heard_.data() + have, int(due - int64_t(have)));
}

bool HeadlessHost::Finish(const std::string& wav_path, const std::string& heard_path,
                          std::string& error) {
  std::string reason;
  // Captures reason by reference, so it gives the text the failed write has just left there.
  const auto failed = [&](const std::string& path) {
    error = CannotWrite(path, reason);
    return false;
  };
  const std::string png = out_dir_ + "/final.png";
  if (!WritePng(png, RenderDisplay(pc::Now()), reason)) return failed(png);
  const std::string txt = out_dir_ + "/final.txt";
  if (!WriteText(txt, reason)) return failed(txt);
  // A run in which the card played nothing has no rate, and 4716 takes its place in the file.
  if (!wav_path.empty() &&
      !WriteWav8(wav_path, card_rate_hz_ ? card_rate_hz_ : 4716, card_, reason)) {
    return failed(wav_path);
  }
  if (!heard_path.empty()) {
    // Adds what sounded between the last event and the end of the run; otherwise the recording
    // would stop at that event.
    HearUntil(pc::Now());
    if (!WriteWav16(heard_path, kHeardRateHz, heard_, reason)) return failed(heard_path);
  }
  if (!tones_.empty()) {
    // The speaker as a square wave at 44.1 kHz, and its tones as text.
    constexpr uint32_t kRate = 44100;
    std::string trace;
    std::vector<int16_t> wave;
    // A tone lasts until the next change; the last entry has none after it and gets length 0. For
    // 440 Hz set at 1 s and silence at 1.5 s, the trace line is "1000.000 440 500.000" in
    // milliseconds, and samples 44100 to 66149 are filled.
    for (size_t i = 0; i < tones_.size(); ++i) {
      const auto [start, hz] = tones_[i];
      const int64_t end = i + 1 < tones_.size() ? tones_[i + 1].first : start;
      char line[64];
      std::snprintf(line, sizeof line, "%.3f %u %.3f\n", start / 1e6, hz, (end - start) / 1e6);
      if (hz) trace += line;
      // Multiplied before dividing, to keep the fraction of a second. The product fits int64_t up
      // to about 58 hours of machine time.
      const size_t from = size_t(start * kRate / 1'000'000'000),
                   to = size_t(end * kRate / 1'000'000'000);
      wave.resize(std::max(wave.size(), to), 0);
      for (size_t n = from; n < to && hz; ++n) {
        // The first half of each period is high and the second low: at 441 Hz a period is 100
        // samples, 50 of each.
        const double phase = std::fmod(double(n) * hz / kRate, 1.0);
        wave[n] = phase < 0.5 ? 8000 : -8000;
      }
    }
    const std::string trace_path = out_dir_ + "/speaker.txt";
    if (!WriteOutput(trace_path, {trace}, reason)) return failed(trace_path);
    const std::string wave_path = out_dir_ + "/speaker.wav";
    if (!WriteWav16(wave_path, kRate, wave, reason)) return failed(wave_path);
  }
  // Looked at last, so that a failed shot does not cost the run its other files. Only the first
  // failure is named.
  if (!failures_.empty()) {
    error = failures_.front();
    return false;
  }
  return true;
}

int RunHeadless(const Options& options, void (*program)()) {
  std::vector<ScriptStep> steps;
  std::string error;
  // The order matters: CheckOutputs needs the steps for the shots' names, and the output folder
  // must exist by then, or a --wav file inside a new one would be refused.
  if (!ReadScript(options.script, steps, error) || !MakeOutputFolder(options.out_dir, error) ||
      !CheckOutputs(options, steps, error)) {
    std::fprintf(stderr, "vok: %s\n", error.c_str());
    return 2;
  }
  HeadlessHost headless(std::move(steps), options.out_dir, int64_t(options.max_seconds * 1e9));
  // Interrupted from outside (a key, a kill, the terminal closed): the same
  // clean end as the script's end. A closed standard error does not end the
  // run either (host/process.h): its messages are lost, the run and its
  // files are not.
  ListenForQuitRequests(pc::RequestQuit, options.magazine);
  // Before PowerOn, so that the stage is ready for the first sound.
  if (!options.wav_heard.empty()) headless.Hear(options.sound_filter);
  pc::PowerOn(options.machine, &headless);
  pc::TypeCommandLine("vok");
  const int code = pc::RunProgram(program);
  // Before Finish, so that final.png and final.txt show the screen as this call leaves it.
  pc::ShowPromptAfterExit();
  if (!headless.Finish(options.wav, options.wav_heard, error)) {
    std::fprintf(stderr, "vok: %s\n", error.c_str());
    return code ? code : 1;
  }
  return code;
}

}  // namespace host
