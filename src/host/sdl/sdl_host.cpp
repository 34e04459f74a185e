#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "host/cp437.h"
#include "host/display.h"
#include "host/quit_requests.h"
#include "host/run_folder.h"
#include "host/sdl/window_blit.h"
#include "host/sdl/window_icon.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace host {
namespace {

constexpr int64_t kMs = 1'000'000;

// The next start of a vertical retrace after t, in machine time.
int64_t NextRetrace(int64_t t) {
  const int64_t start = (t / pc::kFrameNs + 1) * pc::kFrameNs - pc::kRetraceNs;
  return start > t ? start : start + pc::kFrameNs;
}

// The system's quit requests (quit_requests.h) end the magazine as closing
// its window does: each becomes SDL's quit event, which wakes a waiting
// window, while SDL's event queue is there to take it (from the window's
// opening to the program's end; SDL closes with the window).
std::mutex quit_lock;
bool quit_posts = false;

void PostQuitRequests(bool posts) {
  const std::lock_guard<std::mutex> lock(quit_lock);
  quit_posts = posts;
}

void PostQuit() {
  const std::lock_guard<std::mutex> lock(quit_lock);
  if (!quit_posts) return;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace

int64_t WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
  if (audio_device_) SDL_CloseAudioDevice(audio_device_);
  if (recording_) WriteRecording(std::move(recorded_));
  if (gaps_.gaps > 0) {
    const std::string times = gaps_.gaps == 1 ? "once" : std::to_string(gaps_.gaps) + " times";
    std::fprintf(stderr, "vok: the sound stuttered %s (the audio device ran dry)\n", times.c_str());
  }
  blit_.reset();
  if (blit_format_) SDL_FreeFormat(blit_format_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlHost::Open(SoundFilter filter, const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  constexpr const char* kNoDisplay = "no display to open a window on (--headless runs without one)";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string(kNoDisplay) + ": " + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing: the
  // magazine would run unseen and wait at its prompt for ever.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    error = kNoDisplay;
    return false;
  }
  // The largest 4:3 window of whole 320x240 steps that fits the desktop.
  SDL_DisplayMode desktop{};
  int scale = 2;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    while (320 * (scale + 1) <= desktop.w * 9 / 10 && 240 * (scale + 1) <= desktop.h * 9 / 10)
      ++scale;
  }
  title_ = title;
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                       240 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SetWindowIcon(window_);
  SDL_ShowCursor(SDL_DISABLE);
  blit_ = OpenWindowBlit(window_);
  if (blit_) blit_format_ = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
  SDL_StartTextInput();

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;  // 21 ms a period: the audio thread wakes 47 times a second
    want.callback = &SdlHost::AudioCallback;
    want.userdata = this;
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_device_) {
      pacer_.device_rate_hz = uint32_t(have.freq);
      // The device holds the period it plays and the one it was last handed.
      gaps_.rate_hz = uint32_t(have.freq);
      gaps_.buffer_ns = 2 * int64_t(have.samples) * 1'000'000'000 / have.freq;
      ResetOutputStage(stage_, filter, pacer_.device_rate_hz, 0);
    }
  }
  wall_origin_ns_ = WallNs();
  machine_origin_ns_ = 0;
  return true;
}

void SdlHost::LockInterrupts() {
  if (audio_device_) SDL_LockAudioDevice(audio_device_);
}

void SdlHost::UnlockInterrupts() {
  if (audio_device_) SDL_UnlockAudioDevice(audio_device_);
}

int64_t SdlHost::WallMachineNs() const {
  return WallNs() - wall_origin_ns_ + machine_origin_ns_;
}

int64_t SdlHost::Sync(int64_t& now_ns) {
  if (audio_device_ && !audio_started_) {
    SDL_PauseAudioDevice(audio_device_, 0);
    audio_started_ = true;
  }
  const int64_t wall = WallMachineNs();
  if (now_ns < wall - 100 * kMs) {
    // Fallen behind (a slow step, a suspended window): machine time jumps.
    now_ns = wall;
  } else if (now_ns > wall + kMs) {
    // One sleep to the wall clock: what comes in meanwhile reaches the
    // program at now_ns all the same.
    std::this_thread::sleep_for(std::chrono::nanoseconds(now_ns - wall));
  }
  PumpEvents();
  if (note_until_ns_ != 0 && WallNs() >= note_until_ns_) ShowTitle();
  // Frames are shown at the start of each retrace, when the program's
  // drawing for the frame is done; the retraces are the only checkpoints.
  if (now_ns >= next_frame_ns_) {
    Present();
    next_frame_ns_ = NextRetrace(now_ns);
  }
  return next_frame_ns_;
}

int64_t SdlHost::Idle(int64_t now_ns, int64_t period_ns, int64_t limit_ns) {
  // The program changes nothing more until input comes: once the window
  // shows the display as it stands, the host waits for an event, for the
  // display's next change of its own (a blink), or for the next interrupt
  // that machine time delivers, whichever comes first.
  if (!DisplayUnchanged()) return 0;
  const int64_t wall = WallMachineNs();
  int64_t until = std::min(limit_ns, std::max(now_ns, wall) + kPumpNs);
  // A blink turns at the start of a frame and shows from its retrace on.
  const int64_t change = NextDisplayChange(now_ns);
  if (change < until) until = NextRetrace(change);
  // A note in the title goes when its time is up.
  if (note_until_ns_ != 0) {
    until =
        std::max(now_ns, std::min(until, note_until_ns_ - wall_origin_ns_ + machine_origin_ns_));
  }
  if (until > wall) SDL_WaitEventTimeout(nullptr, int((until - wall + kMs - 1) / kMs));
  const int64_t reached = std::min(WallMachineNs(), until);
  // What woke the host reaches the program at its next poll.
  PumpEvents();
  if (note_until_ns_ != 0 && WallNs() >= note_until_ns_) ShowTitle();
  return reached > now_ns ? (reached - now_ns) / period_ns : 0;
}

void SdlHost::HoldLastScreen() {
  holding_ = true;
  dismissed_ = false;
  ShowTitle();
  // An idle loop of the machine's, so the window waits as the program's own
  // loops do; keys and clicks end it (sdl_input.cpp), and so does a quit request.
  try {
    while (!dismissed_ && !pc::KeyPressed()) {
    }
  } catch (const pc::QuitRequest&) {
    pc::AcknowledgeQuit();
  }
  holding_ = false;
}

int RunDesktop(const Options& options, void (*program)(), std::string_view keep_suffix) {
  ListenForQuitRequests(PostQuit, options.magazine);  // before SDL starts its threads
  std::string error;
  SdlHost window;
  pc::MachineConfig machine = options.machine;
  if (!window.Open(options.sound_filter, options.magazine, error) ||
      !MakeRunFolder(machine.directory, error)) {
    std::fprintf(stderr, "vok: %s\n", error.c_str());
    return 1;
  }
  window.KeepFiles(options.save_dir, keep_suffix);
  PostQuitRequests(true);
  pc::PowerOn(machine, &window);
  pc::TypeCommandLine("vok");
  const int code = pc::RunProgram(program);
  // The program has removed its data files; what else it left goes with
  // the folder.
  RemoveRunFolder(machine.directory);
  const std::vector<uint16_t> signature = pc::BufferedKeys();
  if (!pc::QuitPending()) {
    // Back at the DOS prompt, as the reader would have seen it.
    pc::ShowPromptAfterExit();
    window.HoldLastScreen();
  }
  PostQuitRequests(false);
  if (::isatty(STDOUT_FILENO)) {
    std::string typed;
    for (const uint16_t word : signature) {
      if (uint8_t(word) >= 0x20) typed += char(word);
    }
    std::fputs(Cp437ToUtf8(typed).c_str(), stdout);
    std::fflush(stdout);
  }
  return code;
}

}  // namespace host
