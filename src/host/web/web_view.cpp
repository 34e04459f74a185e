#include "host/web/web_view.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "host/sharp_scale.h"

// The page's side (page.js): rows y .. y + rows - 1 of the view, columns
// x .. x + w - 1, from rgba; then the box they make, to show.
EM_JS(void, vok_page_view_rows, (const uint32_t* rgba, int x, int y, int w, int rows),
      { VokPage.viewRows(rgba, x, y, w, rows); });
EM_JS(void, vok_page_view_shown, (int x, int y, int w, int h), { VokPage.viewShown(x, y, w, h); });

namespace host {
namespace {

// The bands' pixels at most: a band of the widest view is a few rows.
constexpr size_t kBandPixels = 65536;

struct View {
  int width = 0, height = 0;  // 0: no view
  ScaleAxis ax, ay;
  const uint32_t* frame = nullptr;  // the last frame, as the page's pixels
  int frame_width = 0, frame_height = 0;
  std::vector<uint32_t> band;
};
View view;

// The axes for the frame's size, made anew when it or the view changes.
void Fit() {
  if (view.ax.source != view.frame_width || view.ax.target != view.width) {
    view.ax = MakeScaleAxis(view.frame_width, view.width);
  }
  if (view.ay.source != view.frame_height || view.ay.target != view.height) {
    view.ay = MakeScaleAxis(view.frame_height, view.height);
  }
}

void Draw(int x0, int y0, int x1, int y1) {
  if (view.width == 0 || !view.frame) return;
  Fit();
  int tx0, tx1, ty0, ty1;
  TargetSpan(view.ax, x0, x1, tx0, tx1);
  TargetSpan(view.ay, y0, y1, ty0, ty1);
  const int w = tx1 - tx0;
  if (w <= 0 || ty1 <= ty0) return;
  const int rows = int(std::max<size_t>(1, kBandPixels / size_t(w)));
  view.band.resize(size_t(w) * size_t(rows));
  for (int y = ty0; y < ty1; y += rows) {
    const int n = std::min(rows, ty1 - y);
    ScaleRect(view.frame, view.frame_width, view.ax, view.ay, tx0, tx1, y, y + n, view.band.data(),
              w);
    vok_page_view_rows(view.band.data(), tx0, y, w, n);
  }
  vok_page_view_shown(tx0, ty0, w, ty1 - ty0);
}

}  // namespace

void ViewChanged(const uint32_t* frame, int width, int height, int x0, int y0, int x1, int y1) {
  view.frame = frame;
  view.frame_width = width;
  view.frame_height = height;
  Draw(x0, y0, x1, y1);
}

}  // namespace host

extern "C" {

// The view's size in device pixels (0 x 0: none); drawn whole at once.
EMSCRIPTEN_KEEPALIVE void vok_view(int width, int height) {
  host::view.width = std::max(0, width);
  host::view.height = std::max(0, height);
  host::Draw(0, 0, host::view.frame_width - 1, host::view.frame_height - 1);
}

}  // extern "C"
