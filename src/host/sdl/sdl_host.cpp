#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <thread>

#include "host/cp437.h"
#include "host/display.h"
#include "host/png.h"
#include "host/quit_requests.h"
#include "host/sdl/window_blit.h"
#include "host/sharp_scale.h"
#include "host/wav.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace host {
namespace {

constexpr int64_t kMs = 1'000'000;
// The longest the window goes without running SDL's event pump, for what
// SDL does on its own time (the screensaver); everything else that needs
// the pump (the X server's events, the system's quit requests) wakes the window.
constexpr int64_t kPumpNs = 1000 * kMs;

int64_t WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// vok-YYYYMMDD-HHMMSS.extension in the current directory, for what the
// reader keeps (screenshots, recordings).
std::string TimeStampedName(const char* extension) {
  char name[32];
  const std::time_t t = std::time(nullptr);
  std::strftime(name, sizeof name, "vok-%Y%m%d-%H%M%S.", std::localtime(&t));
  return name + std::string(extension);
}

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

bool BiosKeyForSdl(int32_t k, uint16_t mod, BiosKey& key) {
  if ((mod & KMOD_ALT) && k >= SDLK_a && k <= SDLK_z) {
    key = BiosKey{0, LetterScan(char(k))};
    return true;
  }
  if ((mod & KMOD_CTRL) && k >= SDLK_a && k <= SDLK_z) {
    key = BiosKey{uint8_t(k - SDLK_a + 1), LetterScan(char(k))};
    return true;
  }
  const bool numlock = mod & KMOD_NUM;
  struct Entry {
    int32_t sdl;
    const char* name;
    bool keypad;
  };
  static constexpr Entry kTable[] = {
      {SDLK_ESCAPE, "esc", false},     {SDLK_RETURN, "enter", false},
      {SDLK_KP_ENTER, "enter", false}, {SDLK_BACKSPACE, "backspace", false},
      {SDLK_TAB, "tab", false},        {SDLK_UP, "up", false},
      {SDLK_DOWN, "down", false},      {SDLK_LEFT, "left", false},
      {SDLK_RIGHT, "right", false},    {SDLK_PAGEUP, "pgup", false},
      {SDLK_PAGEDOWN, "pgdn", false},  {SDLK_HOME, "home", false},
      {SDLK_END, "end", false},        {SDLK_INSERT, "ins", false},
      {SDLK_DELETE, "del", false},     {SDLK_F1, "f1", false},
      {SDLK_F2, "f2", false},          {SDLK_F3, "f3", false},
      {SDLK_F4, "f4", false},          {SDLK_F5, "f5", false},
      {SDLK_F6, "f6", false},          {SDLK_F7, "f7", false},
      {SDLK_F8, "f8", false},          {SDLK_F9, "f9", false},
      {SDLK_F10, "f10", false},        {SDLK_KP_8, "up", true},
      {SDLK_KP_2, "down", true},       {SDLK_KP_4, "left", true},
      {SDLK_KP_6, "right", true},      {SDLK_KP_9, "pgup", true},
      {SDLK_KP_3, "pgdn", true},       {SDLK_KP_7, "home", true},
      {SDLK_KP_1, "end", true},        {SDLK_KP_0, "ins", true},
      {SDLK_KP_PERIOD, "del", true},
  };
  for (const Entry& e : kTable) {
    if (e.sdl == k && !(e.keypad && numlock)) return KeyByName(e.name, key);
  }
  return false;
}

WindowFrame FitFrame(int window_w, int window_h) {
  const int w = std::max(1, std::min(window_w, window_h * 4 / 3)), h = std::max(1, w * 3 / 4);
  return WindowFrame{(window_w - w) / 2, (window_h - h) / 2, w, h};
}

int IrqPacer::Step(uint32_t divisor) {
  remainder += pc::kPitHz;
  const uint64_t per_irq = uint64_t(divisor) * device_rate_hz;
  int n = 0;
  while (remainder >= per_irq) {
    remainder -= per_irq;
    ++n;
  }
  return n;
}

int IrqPacer::Skip(uint32_t divisor, int most) {
  const uint64_t per_irq = uint64_t(divisor) * device_rate_hz;
  if (most <= 0 || remainder + pc::kPitHz >= per_irq) return 0;
  const int quiet = int(std::min<uint64_t>(uint64_t(most), (per_irq - 1 - remainder) / pc::kPitHz));
  remainder += uint64_t(quiet) * pc::kPitHz;
  return quiet;
}

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
  if (audio_device_) SDL_CloseAudioDevice(audio_device_);
  if (recording_) WriteRecording(std::move(recorded_));
  if (underruns_ > 0) {
    std::fprintf(stderr, "vok: the sound stuttered %d times (the audio device ran dry)\n",
                 underruns_);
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
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                       240 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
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

void SdlHost::AudioCallback(void* self, uint8_t* stream, int len) {
  static_cast<SdlHost*>(self)->FillAudio(reinterpret_cast<int16_t*>(stream), len / 2);
}

void SdlHost::FillAudio(int16_t* out, int count) {
  // A callback later than the end of the buffer before it found the device
  // dry.
  const int64_t now = WallNs();
  const int64_t period = int64_t(count) * 1'000'000'000 / pacer_.device_rate_hz;
  if (audio_due_ns_ != 0 && now > audio_due_ns_ + period) {
    ++underruns_;
    audio_due_ns_ = now;
  }
  audio_due_ns_ = (audio_due_ns_ ? audio_due_ns_ : now) + period;

  // The speaker's changes keep their spacing in machine time; the first of
  // a run of them plays at the start of this buffer.
  if (!tones_.empty() && !tones_mapped_) {
    tones_offset_ns_ = SampleNs(stage_, stage_.next) - double(tones_.front().first);
    tones_mapped_ = true;
  }
  size_t tone = 0;
  const double per_clock_ns = 1e9 / (double(pc::kPitHz) * pacer_.device_rate_hz);
  // Samples are pulled in runs, up to the next one that a tone or an
  // interrupt comes before.
  int pulled = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t divisor = pc::TimerDivisor();
    if (tone == tones_.size()) {
      // Only interrupts to wait for: straight to the sample the next falls before.
      i += pacer_.Skip(divisor, count - i);
      if (i == count) break;
    }
    const int n = pacer_.Step(divisor);
    if (n == 0 && tone == tones_.size()) continue;
    PullSamples(stage_, out + pulled, i - pulled);
    pulled = i;
    const double sample_ns = SampleNs(stage_, stage_.next);
    for (; tone < tones_.size() && double(tones_[tone].first) + tones_offset_ns_ <= sample_ns;
         ++tone) {
      FeedSpeakerTone(stage_, tones_[tone].second, double(tones_[tone].first) + tones_offset_ns_);
    }
    // The interrupts fell due before this sample by what the pacer has left
    // over, a divisor apart.
    const uint64_t per_irq = uint64_t(divisor) * pacer_.device_rate_hz;
    for (int k = n - 1; k >= 0; --k) {
      interrupt_ns_ = sample_ns - double(pacer_.remainder + uint64_t(k) * per_irq) * per_clock_ns;
      pc::RaiseTimerInterrupt();
    }
  }
  PullSamples(stage_, out + pulled, count - pulled);
  tones_.erase(tones_.begin(), tones_.begin() + std::ptrdiff_t(tone));
  tones_mapped_ = !tones_.empty();
  if (recording_) recorded_.insert(recorded_.end(), out, out + count);
}

void SdlHost::DirectOutput(uint8_t sample, int64_t) {
  // Only from the timer interrupts the callback raises.
  if (!audio_device_) return;
  SetCardRate(stage_, double(pc::kPitHz) / pc::TimerDivisor());
  FeedCardByte(stage_, sample, interrupt_ns_);
}

void SdlHost::SpeakerChanged(uint16_t hz, int64_t ns) {
  if (!audio_device_) return;
  SDL_LockAudioDevice(audio_device_);
  tones_.emplace_back(ns, hz);
  SDL_UnlockAudioDevice(audio_device_);
}

void SdlHost::ToggleRecording() {
  if (!audio_device_) return;
  std::vector<int16_t> samples;
  SDL_LockAudioDevice(audio_device_);
  const bool was = recording_;
  recording_ = !recording_;
  samples.swap(recorded_);
  SDL_UnlockAudioDevice(audio_device_);
  if (was) WriteRecording(std::move(samples));
}

void SdlHost::WriteRecording(std::vector<int16_t> samples) const {
  const std::string name = TimeStampedName("wav");
  std::string error;
  if (!WriteWav16(name, pacer_.device_rate_hz, samples, error))
    std::fprintf(stderr, "vok: cannot write the recording %s: %s\n", name.c_str(), error.c_str());
}

void SdlHost::PlaceMouse(int window_x, int window_y) {
  // The program's pointer lives in 320x200 pixels, in text mode too.
  pc::MoveMouseToPixel((window_x - dst_x_) * 320 / dst_w_, (window_y - dst_y_) * 200 / dst_h_);
}

void SdlHost::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlHost::Screenshot() {
  // 4:3 in both modes, 320x200 by whole pixels (5x6).
  std::string error;
  const std::string name = TimeStampedName("png");
  if (!WritePng(name, ScaleSharp(RenderDisplay(pc::Now()), kScreenshotWidth, kScreenshotHeight),
                error)) {
    std::fprintf(stderr, "vok: cannot write the screenshot %s: %s\n", name.c_str(), error.c_str());
  }
}

void SdlHost::PumpEvents() {
  // SDL's pump costs a few reads of the X connection each time; on X11 it
  // runs when the server has sent something, or SDL has events of its own
  // queued (a quit request among them), and otherwise every kPumpNs.
  const int64_t wall = WallNs();
  if (blit_ && !blit_->EventsWaiting() && wall - pumped_ns_ < kPumpNs &&
      SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
    return;
  }
  pumped_ns_ = wall;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        pc::RequestQuit();
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const uint16_t mod = e.key.keysym.mod;
        if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullscreen();
          break;
        }
        if (k == SDLK_F12) {
          if (!e.key.repeat) Screenshot();
          break;
        }
        if (k == SDLK_F11) {
          if (!e.key.repeat) ToggleRecording();
          break;
        }
        BiosKey key;
        if (BiosKeyForSdl(k, mod, key)) {
          pc::PushKey(key.ascii, key.scan);
          suppress_text_ = (mod & (KMOD_ALT | KMOD_CTRL)) != 0;
        }
        break;
      }
      case SDL_TEXTINPUT: {
        if (suppress_text_) {
          suppress_text_ = false;
          break;
        }
        // UTF-8 to code points, each typed as its CP437 key.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text.text);
        while (*p) {
          char32_t c = *p++;
          int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
          if (extra) c &= 0x3F >> extra;
          while (extra-- > 0 && (*p & 0xC0) == 0x80) c = (c << 6) | (*p++ & 0x3F);
          uint8_t byte = 0;
          BiosKey key;
          if (!Cp437ForUnicode(c, byte)) continue;
          if (!KeyForChar(byte, key)) key = BiosKey{byte, 0};
          pc::PushKey(key.ascii, key.scan);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        PlaceMouse(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          PlaceMouse(e.button.x, e.button.y);
          pc::ClickMouse(1);
          pc::SetMouseButtons(1);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) pc::ReleaseMouse(1);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          redraw_ = true;
        }
        break;
      default:
        break;
    }
  }
  // The text an Alt or Ctrl combination may type comes in the same batch;
  // a later character is the reader's own.
  suppress_text_ = false;
}

bool SdlHost::DisplayUnchanged() {
  CaptureDisplay(pc::Now(), *state_);
  return !redraw_ && shown_ && *state_ == *shown_;
}

bool SdlHost::OpenCanvas(Canvas& canvas) {
  if (blit_) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (uint32_t* pixels = blit_->Pixels(w, h)) {
      canvas = Canvas{pixels, blit_->Pitch(), w, h, blit_format_};
      return true;
    }
    // The window system refuses after all: SDL's surface from now on.
    blit_.reset();
    redraw_ = true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Drawing blends 8-bit channels (sharp_scale.h).
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rloss ||
      surface->format->Gloss || surface->format->Bloss) {
    return false;
  }
  canvas = Canvas{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                  surface->h, surface->format};
  return true;
}

SDL_Rect SdlHost::Draw(const Canvas& canvas, int first, int last, int y_begin, int y_end) {
  // Every window pixel that shows any of the source pixels, blended edges
  // included, from the whole source as it is now.
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  TargetSpan(scale_x_, first, last, x0, x1);
  TargetSpan(scale_y_, y_begin, y_end - 1, y0, y1);
  ScaleRect(mapped_.data(), shown_w_, scale_x_, scale_y_, x0, x1, y0, y1,
            canvas.pixels + size_t(dst_y_ + y0) * size_t(canvas.pitch) + size_t(dst_x_ + x0),
            canvas.pitch);
  return SDL_Rect{dst_x_ + x0, dst_y_ + y0, x1 - x0, y1 - y0};
}

void SdlHost::DrawGraphics(const Canvas& canvas, const DisplayState& state) {
  const bool same_palette = !redraw_ && state.dac == shown_->dac;
  if (!same_palette) {
    for (int i = 0; i < 256; ++i) {
      const std::array<uint8_t, 3> c = DacColour(i);
      colours_[i] = SDL_MapRGB(canvas.format, c[0], c[1], c[2]);
    }
  }
  // The screen in cells of kCell x kCell pixels: the balls and the pointer
  // change a few cells a frame, often far apart on the same rows.
  constexpr int kCell = 8, kColumns = 320 / kCell;
  for (int cell_y = 0; cell_y < 200; cell_y += kCell) {
    bool changed[kColumns];
    std::fill_n(changed, kColumns, !same_palette);
    for (int y = cell_y; same_palette && y < cell_y + kCell; ++y) {
      const uint8_t* now = &state.frame[size_t(y) * 320];
      const uint8_t* before = &shown_->frame[size_t(y) * 320];
      if (std::memcmp(now, before, 320) == 0) continue;
      for (int c = 0; c < kColumns; ++c) {
        changed[c] = changed[c] || std::memcmp(now + c * kCell, before + c * kCell, kCell) != 0;
      }
    }
    for (int c = 0; c < kColumns;) {
      if (!changed[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < kColumns && changed[end]) ++end;
      // Of the run's rows, only the pixels that changed are drawn (with
      // their blended edges); the box around them is what is sent.
      int x0 = 320, x1 = -1, y0 = 200, y1 = -1;
      for (int y = cell_y; y < cell_y + kCell; ++y) {
        const uint8_t* pixels = &state.frame[size_t(y) * 320];
        int from = c * kCell, to = end * kCell - 1;
        if (same_palette) {
          const uint8_t* before = &shown_->frame[size_t(y) * 320];
          while (from <= to && pixels[from] == before[from]) ++from;
          while (to >= from && pixels[to] == before[to]) --to;
        }
        if (from > to) continue;
        uint32_t* mapped = &mapped_[size_t(y) * 320];
        for (int x = from; x <= to; ++x) mapped[x] = colours_[pixels[x]];
        x0 = std::min(x0, from);
        x1 = std::max(x1, to);
        y0 = std::min(y0, y);
        y1 = y;
      }
      if (x1 >= 0) dirty_.push_back(Draw(canvas, x0, x1, y0, y1 + 1));
      c = end;
    }
  }
}

void SdlHost::DrawText(const Canvas& canvas, const DisplayState& state) {
  // Only the columns of the text rows that may look different are drawn,
  // and of those the ones that do.
  constexpr int kStride = 720 * 3;
  text_.width = 720;
  text_.height = 400;
  text_.rgb.resize(size_t(kStride) * 400);
  shown_rgb_.resize(text_.rgb.size());
  for (int r = 0; r < 25; ++r) {
    const TextColumns columns = redraw_ ? kWholeTextRow : TextRowChanges(state, *shown_, r);
    if (columns.Empty()) continue;
    RenderTextRow(pc::Now(), true, r, text_, columns);
    // The cells' bytes on each scan line.
    const size_t from = size_t(columns.first) * 9 * 3;
    const size_t bytes = size_t(columns.last - columns.first + 1) * 9 * 3;
    int first = columns.first * 9, last = columns.last * 9 + 8;
    if (!redraw_) {
      first = 720;
      last = -1;
      for (int y = 0; y < 16; ++y) {
        const uint8_t* a = &text_.rgb[size_t(r * 16 + y) * kStride];
        const uint8_t* b = &shown_rgb_[size_t(r * 16 + y) * kStride];
        if (std::memcmp(a + from, b + from, bytes) == 0) continue;
        size_t lo = from, hi = from + bytes - 1;  // bytes, then pixels
        while (a[lo] == b[lo]) ++lo;
        while (a[hi] == b[hi]) --hi;
        first = std::min(first, int(lo / 3));
        last = std::max(last, int(hi / 3));
      }
      if (first > last) continue;
    }
    for (int y = 0; y < 16; ++y) {
      // Text has few colours, in runs: one mapping per run.
      uint8_t* line = &text_.rgb[size_t(r * 16 + y) * kStride];
      uint32_t run = 0xFFFFFFFF, mapped = 0;
      for (int x = first; x <= last; ++x) {
        const uint8_t* p = line + x * 3;
        const uint32_t colour = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (colour != run) {
          run = colour;
          mapped = SDL_MapRGB(canvas.format, p[0], p[1], p[2]);
        }
        mapped_[size_t(r * 16 + y) * 720 + size_t(x)] = mapped;
      }
      std::memcpy(&shown_rgb_[size_t(r * 16 + y) * kStride + from], line + from, bytes);
    }
    dirty_.push_back(Draw(canvas, first, last, r * 16, r * 16 + 16));
  }
}

void SdlHost::Present() {
  if (DisplayUnchanged()) return;  // an unchanged screen costs no drawing
  Canvas canvas;
  if (!OpenCanvas(canvas)) return;
  const DisplayState& state = *state_;
  const bool graphics = state.mode == pc::VideoMode::kGraphics;
  const int src_w = graphics ? 320 : 720, src_h = graphics ? 200 : 400;
  const WindowFrame frame = FitFrame(canvas.w, canvas.h);
  if (frame.w != dst_w_ || frame.h != dst_h_ || frame.x != dst_x_ || frame.y != dst_y_ ||
      src_w != shown_w_ || src_h != shown_h_ || !shown_ || state.mode != shown_->mode) {
    redraw_ = true;
  }
  if (redraw_) {
    dst_x_ = frame.x;
    dst_y_ = frame.y;
    dst_w_ = frame.w;
    dst_h_ = frame.h;
    shown_w_ = src_w;
    shown_h_ = src_h;
    scale_x_ = MakeScaleAxis(src_w, frame.w);
    scale_y_ = MakeScaleAxis(src_h, frame.h);
    mapped_.resize(size_t(src_w) * size_t(src_h));
    for (int y = 0; y < canvas.h; ++y) {
      std::fill_n(canvas.pixels + size_t(y) * size_t(canvas.pitch), canvas.w,
                  SDL_MapRGB(canvas.format, 0, 0, 0));
    }
  }
  dirty_.clear();
  if (graphics) {
    DrawGraphics(canvas, state);
    shown_rgb_.clear();
  } else {
    DrawText(canvas, state);
  }
  const SDL_Rect whole{0, 0, canvas.w, canvas.h};
  if (redraw_) {
    dirty_.assign(1, whole);
  }
  if (blit_) {
    blit_->Send(dirty_.data(), int(dirty_.size()));
  } else if (redraw_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!dirty_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), int(dirty_.size()));
  }
  if (!shown_) shown_ = std::make_unique<DisplayState>();
  std::swap(shown_, state_);
  redraw_ = false;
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
  if (until > wall) SDL_WaitEventTimeout(nullptr, int((until - wall + kMs - 1) / kMs));
  const int64_t reached = std::min(WallMachineNs(), until);
  // What woke the host reaches the program at its next poll.
  PumpEvents();
  return reached > now_ns ? (reached - now_ns) / period_ns : 0;
}

int RunDesktop(const Options& options, void (*program)()) {
  ListenForQuitRequests(PostQuit, options.magazine);  // before SDL starts its threads
  SdlHost window;
  std::string error;
  if (!window.Open(options.sound_filter, options.magazine, error)) {
    std::fprintf(stderr, "vok: %s\n", error.c_str());
    return 1;
  }
  PostQuitRequests(true);
  pc::PowerOn(options.machine, &window);
  pc::TypeCommandLine("vok");
  const int code = pc::RunProgram(program);
  PostQuitRequests(false);
  if (::isatty(STDOUT_FILENO)) {
    std::string typed;
    for (const uint16_t word : pc::BufferedKeys()) {
      if (uint8_t(word) >= 0x20) typed += char(word);
    }
    std::fputs(Cp437ToUtf8(typed).c_str(), stdout);
    std::fflush(stdout);
  }
  return code;
}

}  // namespace host
