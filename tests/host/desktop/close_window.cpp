// Asks the window named VOK to close, as a window manager's close button
// does (WM_DELETE_WINDOW): close_window
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Searches depth first from w and returns the first window whose name is exactly VOK, or 0. Xlib
// allocates both the name and the child list, so each is freed here.
Window Find(Display* d, Window w) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool match = std::strcmp(name, "VOK") == 0;
    XFree(name);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = Find(d, children[i]);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const Window w = Find(d, DefaultRootWindow(d));
  if (!w) {
    std::fprintf(stderr, "close_window: no window named VOK\n");
    return 1;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs: first the protocol's atom, then the time.
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
  XCloseDisplay(d);
  return 0;
}
