/*
 * Sets the title through SDL first, then, for an X11 window only, replaces both title properties
 * over SDL's own display connection.
 */
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "host/sdl/window_title.h"

namespace host {

void SetWindowTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.c_str()), int(title.size()));
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty name{};
  // A positive result counts characters the locale could not convert, and the property is still
  // usable; only negative values are failures, with nothing to set or free.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) >= Success) {
    XSetWMName(display, xwindow, &name);
    XFree(name.value);
  }
  XFlush(display);
}

}  // namespace host
