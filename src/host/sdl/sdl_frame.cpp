// The desktop host's frames: the display drawn into the window, scaled,
// where it changed.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "host/display.h"
#include "host/sdl/sdl_host.h"
#include "host/sharp_scale.h"
#include "pc/clock.h"
#include "pc/video.h"

namespace host {

WindowFrame FitFrame(int window_w, int window_h) {
  const int w = std::max(1, std::min(window_w, window_h * 4 / 3)), h = std::max(1, w * 3 / 4);
  return WindowFrame{(window_w - w) / 2, (window_h - h) / 2, w, h};
}

void SdlHost::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlHost::DisplayUnchanged() {
  // A minimised window shows nothing: no frame is drawn until it is back.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
    redraw_ = true;
    return true;
  }
  CaptureDisplay(pc::Now(), *state_);
  return !redraw_ && shown_ && *state_ == *shown_;
}

bool SdlHost::OpenCanvas(Canvas& canvas) {
  if (blit_) {
    int w = 0, h = 0;
    // The blit is X11's, where a window's size is in pixels (SDL 2.0.12 on:
    // SDL_GetWindowSizeInPixels, the same there, came only with 2.26).
    SDL_GetWindowSize(window_, &w, &h);
    if (uint32_t* pixels = blit_->Pixels(w, h)) {
      canvas = Canvas{pixels, blit_->Pitch(), w, h, blit_format_};
      return true;
    }
    // The window system refuses after all: SDL's surface from now on.
    blit_.reset();
    redraw_ = true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Drawing blends 8-bit channels (sharp_scale.h).
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rloss ||
      surface->format->Gloss || surface->format->Bloss) {
    return false;
  }
  canvas = Canvas{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                  surface->h, surface->format};
  return true;
}

SDL_Rect SdlHost::Draw(const Canvas& canvas, int first, int last, int y_begin, int y_end) {
  // Every window pixel that shows any of the source pixels, blended edges
  // included, from the whole source as it is now.
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  TargetSpan(scale_x_, first, last, x0, x1);
  TargetSpan(scale_y_, y_begin, y_end - 1, y0, y1);
  ScaleRect(mapped_.data(), shown_w_, scale_x_, scale_y_, x0, x1, y0, y1,
            canvas.pixels + size_t(dst_y_ + y0) * size_t(canvas.pitch) + size_t(dst_x_ + x0),
            canvas.pitch);
  return SDL_Rect{dst_x_ + x0, dst_y_ + y0, x1 - x0, y1 - y0};
}

void SdlHost::DrawGraphics(const Canvas& canvas, const DisplayState& state) {
  const bool same_palette = !redraw_ && state.dac == shown_->dac;
  if (!same_palette) {
    for (int i = 0; i < 256; ++i) {
      const std::array<uint8_t, 3> c = DacColour(i);
      colours_[i] = SDL_MapRGB(canvas.format, c[0], c[1], c[2]);
    }
  }
  // The screen in cells of kCell x kCell pixels: the balls and the pointer
  // change a few cells a frame, often far apart on the same rows.
  constexpr int kCell = 8, kColumns = 320 / kCell;
  for (int cell_y = 0; cell_y < 200; cell_y += kCell) {
    bool changed[kColumns];
    std::fill_n(changed, kColumns, !same_palette);
    for (int y = cell_y; same_palette && y < cell_y + kCell; ++y) {
      const uint8_t* now = &state.frame[size_t(y) * 320];
      const uint8_t* before = &shown_->frame[size_t(y) * 320];
      if (std::memcmp(now, before, 320) == 0) continue;
      for (int c = 0; c < kColumns; ++c) {
        changed[c] = changed[c] || std::memcmp(now + c * kCell, before + c * kCell, kCell) != 0;
      }
    }
    for (int c = 0; c < kColumns;) {
      if (!changed[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < kColumns && changed[end]) ++end;
      // Of the run's rows, only the pixels that changed are drawn (with
      // their blended edges); the box around them is what is sent.
      int x0 = 320, x1 = -1, y0 = 200, y1 = -1;
      for (int y = cell_y; y < cell_y + kCell; ++y) {
        const uint8_t* pixels = &state.frame[size_t(y) * 320];
        int from = c * kCell, to = end * kCell - 1;
        if (same_palette) {
          const uint8_t* before = &shown_->frame[size_t(y) * 320];
          while (from <= to && pixels[from] == before[from]) ++from;
          while (to >= from && pixels[to] == before[to]) --to;
        }
        if (from > to) continue;
        uint32_t* mapped = &mapped_[size_t(y) * 320];
        for (int x = from; x <= to; ++x) mapped[x] = colours_[pixels[x]];
        x0 = std::min(x0, from);
        x1 = std::max(x1, to);
        y0 = std::min(y0, y);
        y1 = y;
      }
      if (x1 >= 0) dirty_.push_back(Draw(canvas, x0, x1, y0, y1 + 1));
      c = end;
    }
  }
}

void SdlHost::DrawText(const Canvas& canvas, const DisplayState& state) {
  // Only the columns of the text rows that may look different are drawn,
  // and of those the ones that do.
  constexpr int kStride = 720 * 3;
  text_.width = 720;
  text_.height = 400;
  text_.rgb.resize(size_t(kStride) * 400);
  shown_rgb_.resize(text_.rgb.size());
  for (int r = 0; r < 25; ++r) {
    const TextColumns columns = redraw_ ? kWholeTextRow : TextRowChanges(state, *shown_, r);
    if (columns.Empty()) continue;
    RenderTextRow(pc::Now(), true, r, text_, columns);
    // The cells' bytes on each scan line.
    const size_t from = size_t(columns.first) * 9 * 3;
    const size_t bytes = size_t(columns.last - columns.first + 1) * 9 * 3;
    int first = columns.first * 9, last = columns.last * 9 + 8;
    if (!redraw_) {
      first = 720;
      last = -1;
      for (int y = 0; y < 16; ++y) {
        const uint8_t* a = &text_.rgb[size_t(r * 16 + y) * kStride];
        const uint8_t* b = &shown_rgb_[size_t(r * 16 + y) * kStride];
        if (std::memcmp(a + from, b + from, bytes) == 0) continue;
        size_t lo = from, hi = from + bytes - 1;  // bytes, then pixels
        while (a[lo] == b[lo]) ++lo;
        while (a[hi] == b[hi]) --hi;
        first = std::min(first, int(lo / 3));
        last = std::max(last, int(hi / 3));
      }
      if (first > last) continue;
    }
    for (int y = 0; y < 16; ++y) {
      // Text has few colours, in runs: one mapping per run.
      uint8_t* line = &text_.rgb[size_t(r * 16 + y) * kStride];
      uint32_t run = 0xFFFFFFFF, mapped = 0;
      for (int x = first; x <= last; ++x) {
        const uint8_t* p = line + x * 3;
        const uint32_t colour = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (colour != run) {
          run = colour;
          mapped = SDL_MapRGB(canvas.format, p[0], p[1], p[2]);
        }
        mapped_[size_t(r * 16 + y) * 720 + size_t(x)] = mapped;
      }
      std::memcpy(&shown_rgb_[size_t(r * 16 + y) * kStride + from], line + from, bytes);
    }
    dirty_.push_back(Draw(canvas, first, last, r * 16, r * 16 + 16));
  }
}

void SdlHost::Present() {
  if (DisplayUnchanged()) return;  // an unchanged screen costs no drawing
  Canvas canvas;
  if (!OpenCanvas(canvas)) return;
  const DisplayState& state = *state_;
  const bool graphics = state.mode == pc::VideoMode::kGraphics;
  const int src_w = graphics ? 320 : 720, src_h = graphics ? 200 : 400;
  const WindowFrame frame = FitFrame(canvas.w, canvas.h);
  if (frame.w != dst_w_ || frame.h != dst_h_ || frame.x != dst_x_ || frame.y != dst_y_ ||
      src_w != shown_w_ || src_h != shown_h_ || !shown_ || state.mode != shown_->mode) {
    redraw_ = true;
  }
  if (redraw_) {
    dst_x_ = frame.x;
    dst_y_ = frame.y;
    dst_w_ = frame.w;
    dst_h_ = frame.h;
    shown_w_ = src_w;
    shown_h_ = src_h;
    scale_x_ = MakeScaleAxis(src_w, frame.w);
    scale_y_ = MakeScaleAxis(src_h, frame.h);
    mapped_.resize(size_t(src_w) * size_t(src_h));
    for (int y = 0; y < canvas.h; ++y) {
      std::fill_n(canvas.pixels + size_t(y) * size_t(canvas.pitch), canvas.w,
                  SDL_MapRGB(canvas.format, 0, 0, 0));
    }
  }
  dirty_.clear();
  if (graphics) {
    DrawGraphics(canvas, state);
    shown_rgb_.clear();
  } else {
    DrawText(canvas, state);
  }
  const SDL_Rect whole{0, 0, canvas.w, canvas.h};
  if (redraw_) {
    dirty_.assign(1, whole);
  }
  if (blit_) {
    blit_->Send(dirty_.data(), int(dirty_.size()));
  } else if (redraw_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!dirty_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), int(dirty_.size()));
  }
  if (!shown_) shown_ = std::make_unique<DisplayState>();
  std::swap(shown_, state_);
  redraw_ = false;
}
}  // namespace host
