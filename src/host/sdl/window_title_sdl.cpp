/*
 * Passes the title straight to SDL, which takes it as UTF-8.
 */
#include <SDL.h>

#include "host/sdl/window_title.h"

namespace host {

void SetWindowTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
}

}  // namespace host
