/*
 * Draws frames into an XImage whose pixels lie in a shared memory segment that the X server reads
 * directly, over SDL's own X connection. Pixels hands out the memory, Send queues the changed
 * rectangles and flushes without waiting, and the next Pixels call does a round trip only if the
 * server is not known to have handled that last put. EventsWaiting reads the connection, which
 * also brings that knowledge up to date.
 */
#include "host/sdl/x11_blit.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace host {
namespace {

bool attach_failed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

}  // namespace

// The display and window come from SDL and are not closed here; the graphics context, image and
// segment are its own.
struct X11Blit::Connection {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  int width = 0, height = 0;
  int completion = 0;            // the completion event's type
  unsigned long put_serial = 0;  // the request of the last frame's last rectangle

  ~Connection() {
    Drop();
    if (gc) XFreeGC(display, gc);
  }

  // Detaches the server first, and the sync sees that done before the memory is unmapped. Does
  // nothing without an image, so it may be called twice.
  void Drop() {
    if (!image) return;
    XShmDetach(display, &shm);
    XSync(display, False);
    XDestroyImage(image);  // frees the structure; the data is the segment
    shmdt(shm.shmaddr);
    image = nullptr;
  }

  // Expects no image to be held. Every failure leaves image null, so the next Pixels call tries
  // again.
  bool Make(int w, int h) {
    image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &shm, unsigned(w),
                            unsigned(h));
    if (!image) return false;
    shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
    if (shm.shmid < 0) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    // The server may refuse (another machine's display): that error comes
    // back asynchronously, so it is caught here with a round trip.
    XSync(display, False);
    attach_failed = false;
    // The handler is process-wide: the sync before it leaves earlier requests' errors to the old
    // one, the sync after it brings in the attach's own.
    XErrorHandler previous = XSetErrorHandler(NoteAttachError);
    const bool attached = XShmAttach(display, &shm);
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (image->data == reinterpret_cast<char*>(-1) || !attached || attach_failed) {
      if (image->data != reinterpret_cast<char*>(-1)) shmdt(shm.shmaddr);
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    std::memset(image->data, 0, size_t(image->bytes_per_line) * size_t(h));
    width = w;
    height = h;
    return true;
  }
};

std::unique_ptr<X11Blit> X11Blit::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Connection>();
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  if (!XShmQueryExtension(x->display)) return nullptr;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x->display, x->window, &attributes)) return nullptr;
  const Visual* v = attributes.visual;
  // Pixels are written as 0x00RRGGBB without conversion, so other visuals are left to SDL's
  // surface.
  if (attributes.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF) {
    return nullptr;
  }
  x->completion = XShmGetEventBase(x->display) + ShmCompletion;
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
  return std::unique_ptr<X11Blit>(new X11Blit(std::move(x)));
}

std::unique_ptr<WindowBlit> OpenWindowBlit(SDL_Window* window) {
  return X11Blit::Open(window);
}

X11Blit::X11Blit(std::unique_ptr<Connection> x) : x_(std::move(x)) {}

X11Blit::~X11Blit() = default;

uint32_t* X11Blit::Pixels(int width, int height) {
  if (!x_->image || width != x_->width || height != x_->height) {
    x_->Drop();
    if (!x_->Make(width, height)) return nullptr;
  } else if (LastKnownRequestProcessed(x_->display) < x_->put_serial) {
    XSync(x_->display, False);  // the server may still be reading the last frame
  }
  if (x_->image->bits_per_pixel != 32) return nullptr;
  return reinterpret_cast<uint32_t*>(x_->image->data);
}

int X11Blit::Pitch() const {
  return x_->image ? x_->image->bytes_per_line / 4 : 0;
}

void X11Blit::Send(const SDL_Rect* rects, int count) {
  if (!x_->image || count == 0) return;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    // Only the last rectangle asks for a completion event, so a frame brings one, not one per
    // rectangle.
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, r.x, r.y, r.x, r.y, unsigned(r.w),
                 unsigned(r.h), i == count - 1);
  }
  // NextRequest is the serial still to be given out: if it is 501, the last put was 500.
  x_->put_serial = NextRequest(x_->display) - 1;
  XFlush(x_->display);
}

bool X11Blit::EventsWaiting() {
  // One read of the connection; the completion events at the front of the
  // queue are the frames' own.
  int queued = XEventsQueued(x_->display, QueuedAfterReading);
  XEvent event;
  for (; queued > 0; --queued) {
    XPeekEvent(x_->display, &event);
    // Stops at the first foreign event, so SDL gets its events in order; completions behind it
    // stay queued.
    if (event.type != x_->completion) break;
    XNextEvent(x_->display, &event);
  }
  return queued > 0;
}

}  // namespace host
