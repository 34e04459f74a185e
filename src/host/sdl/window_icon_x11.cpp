// The window's icon on X11: set through SDL, which writes _NET_WM_ICON.
#include <SDL.h>

#include "host/sdl/window_icon.h"

namespace host {

void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(kWindowIcon), kWindowIconSize, kWindowIconSize, 32, kWindowIconSize * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window manager's default icon then
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace host
