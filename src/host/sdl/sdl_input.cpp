// The desktop host's input: SDL's keys, text and mouse to the BIOS and the
// mouse driver, and the keys that are the window's own (F11, F12,
// Alt+Enter).
#include <SDL.h>

#include "host/cp437.h"
#include "host/sdl/sdl_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace host {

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

void SdlHost::PlaceMouse(int window_x, int window_y) {
  // The program's pointer lives in 320x200 pixels, in text mode too.
  pc::MoveMouseToPixel((window_x - dst_x_) * 320 / dst_w_, (window_y - dst_y_) * 200 / dst_h_);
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
        // The last screen goes at any key but the window's own.
        const bool own = k == SDLK_F11 || k == SDLK_F12 ||
                         ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT));
        if (holding_ && !own) dismissed_ = true;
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
        if (holding_) dismissed_ = true;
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

}  // namespace host
