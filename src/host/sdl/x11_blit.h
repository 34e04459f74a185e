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
//
// Pixels are 0x00RRGGBB (SDL_PIXELFORMAT_RGB888).
#include <cstdint>
#include <memory>

struct SDL_Window;
struct SDL_Rect;

namespace host {

class X11Blit {
 public:
  // The window's X11 side, or null when the window is not on X11, the
  // server shares no memory, or the visual is not 24-bit true colour in
  // 32-bit pixels (SDL's surface is used then).
  static std::unique_ptr<X11Blit> Open(SDL_Window* window);
  ~X11Blit();

  // The frame at width x height, ready to draw into, rows Pitch() pixels
  // apart: kept while the size stays, black after a change. Null when the
  // server refuses the shared memory.
  uint32_t* Pixels(int width, int height);
  int Pitch() const;
  // Sends the rectangles of the frame to the window.
  void Send(const SDL_Rect* rects, int count);
  // Reads what the server has sent, without waiting, and takes out the
  // frames' completion events: true when something is left for SDL.
  bool EventsWaiting();

 private:
  struct Connection;
  explicit X11Blit(std::unique_ptr<Connection> x);
  std::unique_ptr<Connection> x_;
};

}  // namespace host
