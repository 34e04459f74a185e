#pragma once
// Frames to an SDL window by a way of the window system's own, where SDL's
// window surface costs more than it should (x11_blit.h); elsewhere SDL's
// surface is the way. Pixels are 0x00RRGGBB (SDL_PIXELFORMAT_RGB888).
#include <cstdint>
#include <memory>

struct SDL_Window;
struct SDL_Rect;

namespace host {

class WindowBlit {
 public:
  virtual ~WindowBlit() = default;
  // The frame at width x height, ready to draw into, rows Pitch() pixels
  // apart: kept while the size stays, black after a change. Null when the
  // window system refuses it after all (SDL's surface is used from then on).
  virtual uint32_t* Pixels(int width, int height) = 0;
  virtual int Pitch() const = 0;
  // Sends the rectangles of the frame to the window.
  virtual void Send(const SDL_Rect* rects, int count) = 0;
  // Reads what the window system has sent, without waiting, and takes out
  // what is the blit's own: true when something is left for SDL.
  virtual bool EventsWaiting() = 0;
};

// The way for this window, or null where SDL's surface is the way.
std::unique_ptr<WindowBlit> OpenWindowBlit(SDL_Window* window);

}  // namespace host
