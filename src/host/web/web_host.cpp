#include "host/web/web_host.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/keys.h"
#include "host/output_stage.h"
#include "host/sharp_scale.h"
#include "host/web/web_view.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/video.h"

// The page's side (page.js).
EM_JS(void, vok_page_present,
      (const uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { VokPage.present(rgba, width, height, x, y, w, h); });
EM_JS(void, vok_page_download, (const char* name, const uint8_t* bytes, int size),
      { VokPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, vok_page_ended, (), { VokPage.ended(); });
EM_JS(void, vok_page_started, (), { VokPage.started(); });
// Whether the magazine reads the mouse (and so draws its own pointer).
EM_JS(void, vok_page_pointer, (bool drawn), { VokPage.pointer(drawn); });
// The audio side: the samples it holds still to play, and new ones for it.
EM_JS(uint32_t, vok_page_audio_queued, (), { return VokPage.audioQueued(); });
EM_JS(void, vok_page_audio, (const float* samples, int count),
      { VokPage.audio(HEAPF32.slice(samples >> 2, (samples >> 2) + count)); });
// Sleeps until the tab is shown again.
EM_ASYNC_JS(void, vok_page_until_visible, (), { await VokPage.untilVisible(); });

namespace host {
namespace {

constexpr int64_t kMs = 1'000'000;
// The samples between the machine and the page's audio node: the machine
// makes them up to its present time and hands them over whenever it
// yields; the node plays them at the audio rate. kAudioLeadNs of silence go
// ahead of the first sample (and after an underrun), enough for a frame of
// the machine and the node's own buffering. The node never holds more than
// kAudioSlackNs beyond that: sound that would play later (after machine
// time jumped ahead, or while the node took less than its rate) is left
// out, so that a toggle is heard soon.
constexpr int64_t kAudioLeadNs = 45 * kMs;
constexpr int64_t kAudioSlackNs = 10 * kMs;
// The magazine draws its pointer while it has read the mouse this recently.
constexpr int64_t kPointerReadNs = 250 * kMs;

struct Page {
  bool visible = true;
  bool run_again = false;
  int audio_rate_hz = 0;  // 0 until the reader's first key or click starts the audio
};
Page page;

// The screenshot being handed to the page in bands of rows.
struct Screenshot {
  std::vector<uint32_t> source, band;
  int width = 0;
  ScaleAxis ax, ay;
};
Screenshot shot;

int64_t WallNs() {
  return int64_t(emscripten_get_now() * 1e6);
}

// The next start of a vertical retrace after t, in machine time.
int64_t NextRetrace(int64_t t) {
  const int64_t start = (t / pc::kFrameNs + 1) * pc::kFrameNs - pc::kRetraceNs;
  return start > t ? start : start + pc::kFrameNs;
}

class WebHost : public pc::Host {
 public:
  WebHost(SoundFilter filter, std::string_view download_suffix)
      : download_suffix_(download_suffix), filter_(filter) {}
  // The view keeps no pointer into a frame that is gone.
  ~WebHost() override { ViewChanged(nullptr, 0, 0, 0, 0, -1, -1); }

  int64_t Sync(int64_t& now_ns) override {
    if (!page.visible) {
      // Hidden: the machine stands still, and goes on from here.
      const int64_t hidden_at = WallNs();
      pending_.clear();
      vok_page_until_visible();
      queued_ = 0;  // the page dropped what it held
      wall_origin_ns_ += WallNs() - hidden_at;
      audio_started_ = false;  // the sound starts again with a fresh lead
    }
    bool yielded = false;
    int64_t wall = MachineWall();
    if (now_ns < wall - 100 * kMs) {
      // Fallen behind (a slow step, a busy tab): machine time jumps.
      now_ns = wall;
    }
    while (now_ns > wall + kMs) {
      Yield(unsigned((now_ns - wall) / kMs));
      yielded = true;
      wall = MachineWall();
    }
    Sound(now_ns);
    if (now_ns >= next_frame_ns_) {
      Present(now_ns);
      ShowPointer();
      next_frame_ns_ = NextRetrace(now_ns);
      // A busy program still lets the page draw the frame and take input.
      if (!yielded) Yield(0);
    }
    return next_frame_ns_;
  }

  void DirectOutput(uint8_t sample, int64_t ns) override {
    events_.push_back(Event{ns, sample, false});
  }
  void SpeakerChanged(uint16_t hz, int64_t ns) override { events_.push_back(Event{ns, hz, true}); }

  void FileWritten(std::string_view dos_name) override {
    if (dos_name.size() < download_suffix_.size() ||
        dos_name.substr(dos_name.size() - download_suffix_.size()) != download_suffix_) {
      return;
    }
    // Read with stdio, not ReadFile: its ifstream brings the iostream and
    // locale code into the page, 300 KB of wasm.
    const std::string path = (pc::Config().directory / std::string(dos_name)).string();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    vok_page_download(std::string(dos_name).c_str(), bytes.data(), int(bytes.size()));
  }

  // The final screen, shown until the reader asks for another run.
  void ShowFinal() {
    Present(pc::Now());
    vok_page_pointer(false);
    vok_page_ended();
    while (!page.run_again) {
      emscripten_sleep(50);
      // The cursor keeps blinking at the prompt.
      Present(std::max(pc::Now(), MachineWall()));
    }
    page.run_again = false;
  }

 private:
  struct Event {
    int64_t ns;
    uint16_t value;
    bool speaker;
  };

  int64_t MachineWall() const { return WallNs() - wall_origin_ns_; }

  // Hands the page the new samples, then lets it run for ms; notes how
  // many it holds still to play then (it only plays them while the machine
  // sleeps, and the machine's steps between sleeps are short).
  void Yield(unsigned ms) {
    if (!pending_.empty()) {
      vok_page_audio(pending_.data(), int(pending_.size()));
      pending_.clear();
    }
    emscripten_sleep(ms);
    queued_ = vok_page_audio_queued();
  }

  void ShowPointer() {
    const int64_t wall = WallNs();
    if (pc::MousePollCount() != polls_seen_) {
      polls_seen_ = pc::MousePollCount();
      polled_wall_ns_ = wall;
    }
    const bool drawn = polls_seen_ > 0 && wall - polled_wall_ns_ < kPointerReadNs;
    if (drawn != pointer_drawn_) vok_page_pointer(drawn);
    pointer_drawn_ = drawn;
  }

  // Only what changed since the shown frame is converted and handed to the
  // page: the rows of mode 13h that differ, between their first and last
  // changed pixel, and the text cells that may look different.
  void Present(int64_t now_ns) {
    if (pc::CurrentMode() == pc::VideoMode::kGraphics) {
      PresentGraphics();
    } else {
      PresentText(now_ns);
    }
  }

  // Mode 13h straight from video memory through the DAC, compared with the
  // shown frame in place (a capture would copy and compare it once more).
  void PresentGraphics() {
    const uint8_t* frame = pc::MemPtr(pc::kFrameSeg, 0);
    const bool whole =
        !shown_valid_ || shown_.mode != pc::VideoMode::kGraphics || pc::Dac() != shown_.dac;
    if (whole) {
      shown_ = DisplayState{};
      shown_.mode = pc::VideoMode::kGraphics;
      shown_.dac = pc::Dac();
      shown_valid_ = true;
      for (int i = 0; i < 256; ++i) {
        const std::array<uint8_t, 3> c = DacColour(i);
        colours_[i] = c[0] | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;
      }
    }
    rgba_.resize(320 * 200);
    // Runs of changed rows, each its own box: balls far apart cost a box
    // each, not the one around them all. The last run takes what is left.
    std::array<Box, 8> runs;
    int count = 0;
    for (int y = 0; y < 200; ++y) {
      const uint8_t* now = frame + size_t(y) * 320;
      uint8_t* before = &shown_.frame[size_t(y) * 320];
      int first = 0, last = 319;
      if (!whole) {
        if (SameWords(now, before, 320)) continue;
        while (now[first] == before[first]) ++first;
        while (now[last] == before[last]) --last;
      }
      uint32_t* out = &rgba_[size_t(y) * 320];
      for (int x = first; x <= last; ++x) out[x] = colours_[now[x]];
      std::memcpy(before + first, now + first, size_t(last - first + 1));
      if (count == 0 || (runs[size_t(count - 1)].y1 < y - 1 && count < int(runs.size()))) ++count;
      runs[size_t(count - 1)].Add(first, last, y, y);
    }
    Hand(320, 200, runs.data(), count);
  }

  void PresentText(int64_t now_ns) {
    CaptureDisplay(now_ns, state_);
    if (shown_valid_ && state_ == shown_) return;  // an idle screen costs no drawing
    const bool whole = !shown_valid_ || state_.mode != shown_.mode || state_.dac != shown_.dac;
    rgba_.resize(size_t(720) * 400);
    text_.width = 720;
    text_.height = 400;
    text_.rgb.resize(size_t(720) * 400 * 3);
    Box box;
    for (int r = 0; r < 25; ++r) {
      const TextColumns columns = whole ? kWholeTextRow : TextRowChanges(state_, shown_, r);
      if (columns.Empty()) continue;
      RenderTextRow(now_ns, true, r, text_, columns);
      const int first = columns.first * 9, last = columns.last * 9 + 8;
      for (int y = r * 16; y < r * 16 + 16; ++y) {
        for (int x = first; x <= last; ++x) {
          const size_t i = size_t(y) * 720 + size_t(x);
          const uint8_t* p = &text_.rgb[i * 3];
          rgba_[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u;
        }
      }
      box.Add(first, last, r * 16, r * 16 + 15);
    }
    shown_ = state_;
    shown_valid_ = true;
    Hand(720, 400, &box, 1);
  }

  // The part of the shown frame that changed.
  struct Box {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    void Add(int first, int last, int top, int bottom) {
      x0 = std::min(x0, first);
      x1 = std::max(x1, last);
      y0 = std::min(y0, top);
      y1 = std::max(y1, bottom);
    }
  };

  // The boxes that changed to the view, their union to the page's canvas.
  void Hand(int width, int height, const Box* boxes, int count) {
    Box all;
    for (int i = 0; i < count; ++i) {
      const Box& b = boxes[i];
      if (b.x1 < 0) continue;
      all.Add(b.x0, b.x1, b.y0, b.y1);
      ViewChanged(rgba_.data(), width, height, b.x0, b.y0, b.x1, b.y1);
    }
    if (all.x1 < 0) return;
    vok_page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), width, height, all.x0, all.y0,
                     all.x1 - all.x0 + 1, all.y1 - all.y0 + 1);
  }

  // Whether n bytes (a multiple of 8) are the same, eight at a time: the
  // browser build's memcmp goes byte by byte.
  static bool SameWords(const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    return true;
  }

  // The card's bytes and the speaker's tones through the output stage, and
  // its samples up to machine time now_ns for the page.
  void Sound(int64_t now_ns) {
    if (page.audio_rate_hz == 0) {
      events_.clear();
      return;
    }
    if (!audio_started_) {
      // The stage's sample 0 is kAudioLeadNs before the machine's present.
      ResetOutputStage(stage_, filter_, uint32_t(page.audio_rate_hz), 0);
      audio_origin_ns_ = now_ns - kAudioLeadNs;
      audio_started_ = true;
    }
    pulled_.clear();
    for (const Event& e : events_) {
      PullUntil(e.ns);
      if (e.speaker) {
        FeedSpeakerTone(stage_, e.value, double(e.ns - audio_origin_ns_));
      } else {
        SetCardRate(stage_, double(pc::kPitHz) / pc::TimerDivisor());
        FeedCardByte(stage_, uint8_t(e.value), double(e.ns - audio_origin_ns_));
      }
    }
    events_.clear();
    PullUntil(now_ns);
    if (pulled_.empty()) return;
    const auto samples = [](int64_t ns) { return ns * page.audio_rate_hz / 1'000'000'000; };
    const int64_t filled = int64_t(queued_) + int64_t(pending_.size());
    if (filled == 0) {
      // The node ran dry: it gets kAudioLeadNs ahead again, the level held.
      pending_.insert(pending_.end(),
                      size_t(std::max<int64_t>(0, samples(kAudioLeadNs) - int64_t(pulled_.size()))),
                      last_);
    }
    // What would play more than kAudioSlackNs late is left out.
    const int64_t room = samples(kAudioLeadNs + kAudioSlackNs) - filled;
    const size_t skip =
        size_t(std::max<int64_t>(0, int64_t(pulled_.size()) - std::max<int64_t>(0, room)));
    for (size_t i = skip; i < pulled_.size(); ++i) pending_.push_back(float(pulled_[i]) / 32768.0f);
    if (!pending_.empty()) last_ = pending_.back();
  }

  void PullUntil(int64_t ns) {
    const int64_t due = SampleAt(stage_, double(ns - audio_origin_ns_)) - stage_.next;
    if (due <= 0) return;
    const size_t have = pulled_.size();
    pulled_.resize(have + size_t(due));
    PullSamples(stage_, pulled_.data() + have, int(due));
  }

  std::string_view download_suffix_;
  int64_t wall_origin_ns_ = WallNs();
  int64_t next_frame_ns_ = 0;
  DisplayState state_, shown_;  // the display now (text mode), and what the page shows
  bool shown_valid_ = false;
  Image text_;                  // the text screen, drawn cell by cell
  std::vector<uint32_t> rgba_;  // what the page shows, as its pixels
  uint32_t colours_[256] = {};  // the shown DAC, as the page's pixels
  std::vector<Event> events_;
  SoundFilter filter_;
  OutputStage stage_;
  std::vector<int16_t> pulled_;
  bool audio_started_ = false;
  int64_t audio_origin_ns_ = 0;
  std::vector<float> pending_;  // samples not yet handed to the page
  uint32_t queued_ = 0;         // those the page held still to play at the last yield
  float last_ = 0;              // the last sample handed over
  uint64_t polls_seen_ = 0;     // the mouse driver's polls, when last looked at
  int64_t polled_wall_ns_ = 0;  // the wall time they were seen to grow
  bool pointer_drawn_ = false;
};

}  // namespace

void RunWeb(const Options& options, void (*program)(), std::string_view download_suffix) {
  for (;;) {
    WebHost web(options.sound_filter, download_suffix);
    vok_page_started();
    pc::PowerOn(options.machine, &web);
    pc::TypeCommandLine("vok");
    pc::RunProgram(program);
    pc::ShowPromptAfterExit();
    web.ShowFinal();
  }
}

}  // namespace host

// Called by the page between the machine's sleeps.
extern "C" {

// A character typed (a Unicode code point), as its code page 437 key.
EMSCRIPTEN_KEEPALIVE void vok_key_text(uint32_t code_point) {
  host::BiosKey key;
  if (host::KeyForTyped(char32_t(code_point), key)) pc::PushKey(key.ascii, key.scan);
}

// A key by its name in the headless scripts (esc, enter, f1, alt+x, ...);
// false for a name the BIOS does not know.
EMSCRIPTEN_KEEPALIVE bool vok_key_named(const char* name) {
  host::BiosKey key;
  if (!host::KeyByName(name, key)) return false;
  pc::PushKey(key.ascii, key.scan);
  return true;
}

// The pointer's hot spot to screen pixel x, y (320x200, in text mode too).
EMSCRIPTEN_KEEPALIVE void vok_pointer(int x, int y) {
  pc::MoveMouseToPixel(std::clamp(x, 0, 319), std::clamp(y, 0, 199));
}

// A tap at screen pixel x, y (320x200) while the magazine does not read the
// mouse: in text mode, the key the tapped word offers ("[M]ouse") is typed.
// Gives the character typed, or 0.
EMSCRIPTEN_KEEPALIVE int vok_tap(int x, int y) {
  if (pc::CurrentMode() != pc::VideoMode::kText || x < 0 || x > 319 || y < 0 || y > 199) return 0;
  const uint8_t* cells = pc::MemPtr(pc::kTextSeg, uint16_t((y / 8) * 160));
  char row[80];
  for (int c = 0; c < 80; ++c) row[c] = char(cells[c * 2]);
  const char key = host::OfferedKey(std::string_view(row, 80), x / 4);
  host::BiosKey bios;
  if (key == 0 || !host::KeyForTyped(char32_t(uint8_t(key)), bios)) return 0;
  pc::PushKey(bios.ascii, bios.scan);
  return key;
}

EMSCRIPTEN_KEEPALIVE void vok_button(bool down) {
  if (down) {
    pc::ClickMouse(1);
    pc::SetMouseButtons(1);
  } else {
    pc::ReleaseMouse(1);
  }
}

EMSCRIPTEN_KEEPALIVE void vok_visible(bool visible) {
  host::page.visible = visible;
}

EMSCRIPTEN_KEEPALIVE void vok_run_again() {
  host::page.run_again = true;
}

// The audio graph is running at rate_hz: from now on the machine's sound
// goes to the page.
EMSCRIPTEN_KEEPALIVE void vok_audio_start(int rate_hz) {
  host::page.audio_rate_hz = rate_hz;
}

EMSCRIPTEN_KEEPALIVE int vok_screenshot_width() {
  return host::kScreenshotWidth;
}
EMSCRIPTEN_KEEPALIVE int vok_screenshot_height() {
  return host::kScreenshotHeight;
}

// The screenshot the reader saves (kScreenshotWidth x kScreenshotHeight,
// as the desktop's F12), rows y .. y + rows - 1 of it as the page's RGBA
// pixels; the display is taken as it stands at the call for row 0.
EMSCRIPTEN_KEEPALIVE const uint32_t* vok_screenshot_rows(int y, int rows) {
  using host::shot;
  if (y == 0) {
    const host::Image img = host::RenderDisplay(pc::Now());
    shot.source.resize(size_t(img.width) * size_t(img.height));
    for (size_t i = 0; i < shot.source.size(); ++i) {
      const uint8_t* p = &img.rgb[i * 3];
      shot.source[i] = p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u;
    }
    shot.width = img.width;
    shot.ax = host::MakeScaleAxis(img.width, host::kScreenshotWidth);
    shot.ay = host::MakeScaleAxis(img.height, host::kScreenshotHeight);
  }
  rows = std::clamp(rows, 0, host::kScreenshotHeight - y);
  shot.band.resize(size_t(host::kScreenshotWidth) * size_t(rows));
  host::ScaleRect(shot.source.data(), shot.width, shot.ax, shot.ay, 0, host::kScreenshotWidth, y,
                  y + rows, shot.band.data(), host::kScreenshotWidth);
  return shot.band.data();
}

}  // extern "C"
