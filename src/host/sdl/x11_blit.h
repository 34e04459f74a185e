#pragma once
// Frames to an SDL window on X11 without waiting for the X server. SDL's
// window surface ends every update with XSync, a round trip that wakes the
// window a second time each frame. Here the frame lives in memory shared
// with the server (MIT-SHM): the changed rectangles go out as small
// requests and a flush, and the last asks for a completion event. The
// window waits only when it would draw into the frame while the server may
// still be reading the last one: when nothing the server sent since says it
// is done (the completion event is read along with SDL's events, normally
// long before the next frame).
// OpenWindowBlit (window_blit.h) gives it for a window on X11.
#include "host/sdl/window_blit.h"

namespace host {

class X11Blit final : public WindowBlit {
 public:
  // The window's X11 side, or null when the window is not on X11, the
  // server shares no memory, or the visual is not 24-bit true colour in
  // 32-bit pixels (SDL's surface is used then).
  static std::unique_ptr<X11Blit> Open(SDL_Window* window);
  ~X11Blit() override;

  // Null when the server refuses the shared memory.
  uint32_t* Pixels(int width, int height) override;
  int Pitch() const override;
  void Send(const SDL_Rect* rects, int count) override;
  // The completion events are the blit's own.
  bool EventsWaiting() override;

 private:
  struct Connection;
  explicit X11Blit(std::unique_ptr<Connection> x);
  std::unique_ptr<Connection> x_;
};

}  // namespace host
