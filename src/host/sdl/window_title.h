#pragma once
// The window's title, in UTF-8. SDL 2.26 on X11 changes only WM_NAME, and
// that in the C locale's Latin-1 (an em dash comes out as "â\200\224"),
// while window managers and taskbars show _NET_WM_NAME, which keeps the
// title the window was made with: on X11 both are set here (x11_title.cpp);
// elsewhere SDL's call is the way (window_title_sdl.cpp).
#include <string>

struct SDL_Window;

namespace host {

void SetWindowTitle(SDL_Window* window, const std::string& title);

}  // namespace host
