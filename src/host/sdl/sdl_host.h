#pragma once
// The desktop host: the magazine in a window (SDL2), with sound, keyboard
// and mouse.
//
// Machine time follows the wall clock. The checkpoints are the starts of
// the VGA's 70 Hz retraces: at each the host sleeps once until the wall
// clock catches up, pumps the events and presents the frame; when machine
// time falls behind, it jumps forward. A program that only polls for input
// (an idle loop, pc/host.h) waits in the host for the next event (the
// system's quit requests among them), the next blink of the text display, or a second,
// and whole loop passes go by at once. Frames are drawn in memory (no GPU
// driver is loaded, which keeps memory small): sharp bilinear
// (sharp_scale.h) onto a 4:3 frame, letterboxed, and only what changed
// since the last frame is drawn and sent (8x8 cells of mode 13h, the text
// cells that may look different, each with its blended edges);
// an unchanged display costs no drawing. On X11 they go to the window
// without a wait for the server (x11_blit.h), elsewhere (Windows) through
// the window's SDL surface. The audio device is the sound card's clock: its
// callback raises the timer interrupts for the samples it needs, each at the
// time it fell due, and plays the direct-output bytes and the speaker's
// tones through the card's output stage (output_stage.h). The gaps in what
// the device played (device_gaps.h) are reported on stderr at the end. Without an audio device the
// timer interrupts come from machine time and the program runs on silently.
//
// The emulated DOS's current directory is a folder of the run's own
// (run_folder.h). F11 starts and stops a recording of what is heard
// (vok-DATE-TIME.wav at the device's rate), F12 takes a screenshot
// (vok-DATE-TIME.png), and the review extracts the program writes are copied
// out under their DOS names, each where reader_files.h says; the window's
// title names the file for two seconds, or why it could not be saved. When
// the program ends by itself (its credits and the DOS prompt, its error
// report, a stop at start-up), the window keeps its last screen until a key,
// a click or its closing; a quit request ends it at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/display.h"
#include "host/keys.h"
#include "host/options.h"
#include "host/output_stage.h"
#include "host/reader_files.h"
#include "host/sdl/device_gaps.h"
#include "host/sdl/window_blit.h"
#include "host/sharp_scale.h"
#include "pc/host.h"

struct SDL_PixelFormat;
struct SDL_Rect;
struct SDL_Window;

namespace host {

// Runs the program in a window; returns its exit code, or 1 when there is
// no display or no run folder. A file the program writes whose name ends in
// keep_suffix is one for the reader (an extract). After a normal end the signature the program
// typed goes to the terminal when standard output is one, as the DOS prompt showed it.
int RunDesktop(const Options& options, void (*program)(), std::string_view keep_suffix);

// The wall clock (steady), in nanoseconds.
int64_t WallNs();
// The longest the window goes without running SDL's event pump, for what
// SDL does on its own time (the screensaver); everything else that needs
// the pump (the X server's events, the system's quit requests) wakes the
// window.
inline constexpr int64_t kPumpNs = 1'000'000'000;
// How long the title names a saved file.
inline constexpr int64_t kNoticeNs = 2'000'000'000;

// The key a host event means to the BIOS, for the keys that type no text.
// sdl_keycode is an SDL_Keycode, mod the SDL_Keymod. False for keys that
// type text (they arrive as text) and for keys the BIOS does not know.
bool BiosKeyForSdl(int32_t sdl_keycode, uint16_t mod, BiosKey& key);

// The 4:3 frame in a window of window_w x window_h pixels: as large as fits,
// centred (the rest is black).
struct WindowFrame {
  int x = 0, y = 0, w = 1, h = 1;
};
WindowFrame FitFrame(int window_w, int window_h);

// Interrupt pacing: how many timer interrupts fall into the next device
// sample at the timer's divisor, keeping the remainder (in PIT clocks times
// the device rate) so that 1193182 / divisor interrupts come every second.
struct IrqPacer {
  uint32_t device_rate_hz = 44100;
  uint64_t remainder = 0;
  int Step(uint32_t divisor);
  // Steps over the samples, up to most, that no interrupt falls into: how
  // many (Step would have given 0 for each).
  int Skip(uint32_t divisor, int most);
};

class SdlHost : public pc::Host {
 public:
  SdlHost();
  ~SdlHost() override;
  // Opens the window and the audio device, whose sound goes through the
  // card's output stage with the filter; false with a message when there is
  // no display.
  bool Open(SoundFilter filter, const std::string& title, std::string& error);
  // Where the reader's files go (--save-dir, or empty), and the suffix of the
  // program's files that are the reader's.
  void KeepFiles(const std::string& save_dir, std::string_view keep_suffix);
  // After the program: the last screen until a key, a click or a quit
  // request.
  void HoldLastScreen();

  int64_t Sync(int64_t& now_ns) override;
  int64_t Idle(int64_t now_ns, int64_t period_ns, int64_t limit_ns) override;
  void DirectOutput(uint8_t sample, int64_t ns) override;
  void SpeakerChanged(uint16_t hz, int64_t ns) override;
  bool DrivesTimerInterrupts() const override { return audio_device_ != 0; }
  void LockInterrupts() override;
  void UnlockInterrupts() override;
  void FileWritten(std::string_view dos_name) override;

 private:
  int64_t WallMachineNs() const;  // the wall clock in machine time
  void PumpEvents();
  // Captures the display into state_: true when the window shows it as it
  // is, or shows nothing (minimised).
  bool DisplayUnchanged();
  // Where a frame is drawn: the window blit's frame or the window's surface.
  struct Canvas {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
    const SDL_PixelFormat* format = nullptr;
  };
  bool OpenCanvas(Canvas& canvas);
  // Draws source columns first..last of rows y_begin..y_end - 1, as mapped_
  // holds them, into the window's frame: the window's rectangle it drew.
  SDL_Rect Draw(const Canvas& canvas, int first, int last, int y_begin, int y_end);
  void DrawGraphics(const Canvas& canvas, const DisplayState& state);
  void DrawText(const Canvas& canvas, const DisplayState& state);
  void Present();
  void ToggleFullscreen();
  void Screenshot();
  void PlaceMouse(int window_x, int window_y);
  static void AudioCallback(void* self, uint8_t* stream, int len);
  void FillAudio(int16_t* out, int count);
  void ToggleRecording();
  void WriteRecording(std::vector<int16_t> samples);
  // Saves a file for the reader: reserves its name (reader_files.h) and
  // calls write with the path (UTF-8); the title then names it, or says why
  // it was not saved (and so does stderr).
  void Save(Keepsake kind, std::string_view stem, std::string_view extension, const char* what,
            const std::function<bool(const std::string& path, std::string& error)>& write);
  // The title: the magazine's, with a note after it for kNoticeNs.
  void Notice(const std::string& note);
  void ShowTitle();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowBlit> blit_;
  SDL_PixelFormat* blit_format_ = nullptr;
  uint32_t audio_device_ = 0;
  bool audio_started_ = false;  // the device runs from the first Sync, after power-on
  IrqPacer pacer_;
  // The audio thread's own, or under the device's lock:
  OutputStage stage_;
  std::vector<std::pair<int64_t, uint16_t>> tones_;  // the speaker's changes still to play
  double tones_offset_ns_ = 0;                       // from their machine time to the stage's time
  bool tones_mapped_ = false;
  double interrupt_ns_ = 0;  // when the interrupt being raised fell due, in stage time
  DeviceGaps gaps_;          // in what the device played
  bool recording_ = false;   // F11: what is heard goes into recorded_
  std::vector<int16_t> recorded_;
  int64_t wall_origin_ns_ = 0, machine_origin_ns_ = 0;
  int64_t next_frame_ns_ = 0;
  int64_t pumped_ns_ = 0;  // the wall time SDL's events were last pumped
  int dst_x_ = 0, dst_y_ = 0, dst_w_ = 1, dst_h_ = 1;  // the 4:3 frame in the window
  ScaleAxis scale_x_, scale_y_;                        // the shown frame onto the window's
  std::vector<uint32_t> mapped_;                       // the shown frame, mapped to the window
  uint32_t colours_[256] = {};                         // the DAC, mapped to the window
  std::vector<SDL_Rect> dirty_;                        // what this frame sends
  bool suppress_text_ = false;
  std::unique_ptr<DisplayState> shown_;  // what the shown frame was made from
  std::unique_ptr<DisplayState> state_ = std::make_unique<DisplayState>();  // the display now
  std::vector<uint8_t> shown_rgb_;  // the shown text frame itself, to find the rows that changed
  Image text_;                      // the text frame, drawn row by row
  int shown_w_ = 0, shown_h_ = 0;
  bool redraw_ = true;         // the window needs the whole frame again (resized, exposed)
  std::string title_;          // the magazine's name
  std::string title_note_;     // what the title says after it for now ("saved ...")
  int64_t note_until_ns_ = 0;  // wall time the note goes, 0 when there is none
  bool holding_ = false;       // the last screen waits for a key or a click
  bool dismissed_ = false;
  std::string save_dir_;
  std::string keep_suffix_;
};

}  // namespace host
