// On Windows SDL's window surface is a DIB section that SDL copies to the
// window without waiting for anything: it is the way.
#include "host/sdl/window_blit.h"

namespace host {

std::unique_ptr<WindowBlit> OpenWindowBlit(SDL_Window*) {
  return nullptr;
}

}  // namespace host
