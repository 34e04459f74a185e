// The window named VOK on the X display (its title is "VOK", or "VOK — "
// and a note), or the window of the id given, as a window manager and a
// reader's eye meet it:
//   x_window close [ID]       asks it to close (WM_DELETE_WINDOW, the close button)
//   x_window grab OUT [ID]    writes what it shows as a PNG
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/png.h"

namespace {

// The title as a window manager shows it: _NET_WM_NAME (UTF-8).
std::string Title(Display* d, Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, left = 0;
  unsigned char* value = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &n, &left,
                         &value) == Success &&
      value) {
    title.assign(reinterpret_cast<char*>(value), n);
    XFree(value);
  }
  return title;
}

Window Find(Display* d, Window w) {
  const std::string title = Title(d, w);
  if (title == "VOK" || title.rfind("VOK \u2014 ", 0) == 0) return w;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = Find(d, children[i]);
    if (children) XFree(children);
  }
  return found;
}

// This only asks: the window's program gets the message and decides itself what to do, so a return
// from here does not mean that the window has gone.
void Close(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

bool Grab(Display* d, Window w, const char* path) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return false;
  // The window must be mapped and lie within the screen, or the X server answers with an error
  // instead of an image.
  XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return false;
  host::Image out{a.width, a.height, std::vector<uint8_t>(size_t(a.width) * a.height * 3)};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      uint8_t* rgb = &out.rgb[(size_t(y) * a.width + x) * 3];
      // Each mask picks one channel out of the pixel, and its count of trailing zero bits is the
      // shift that brings it down to a byte. With a red mask of 0xFF0000 the shift is 16, so pixel
      // 0x12AB34 gives red 0x12. This relies on channels of eight bits.
      rgb[0] = uint8_t((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
      rgb[1] = uint8_t((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
      rgb[2] = uint8_t((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
    }
  }
  XDestroyImage(image);
  std::string error;
  return host::WritePng(path, out, error);
}

}  // namespace

int main(int argc, char** argv) {
  const bool close = (argc == 2 || argc == 3) && std::strcmp(argv[1], "close") == 0;
  const bool grab = (argc == 3 || argc == 4) && std::strcmp(argv[1], "grab") == 0;
  if (!close && !grab) {
    std::fprintf(stderr, "usage: x_window close [ID] | x_window grab OUT.png [ID]\n");
    return 2;
  }
  const char* id = argc == (close ? 3 : 4) ? argv[argc - 1] : nullptr;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const Window w = id ? Window(std::strtoul(id, nullptr, 0)) : Find(d, DefaultRootWindow(d));
  if (!w) {
    std::fprintf(stderr, "x_window: no window named VOK\n");
    return 1;
  }
  bool ok = true;
  if (close) {
    Close(d, w);
  } else {
    ok = Grab(d, w, argv[2]);
    if (!ok) std::fprintf(stderr, "x_window: cannot grab the window\n");
  }
  XCloseDisplay(d);
  return ok ? 0 : 1;
}
