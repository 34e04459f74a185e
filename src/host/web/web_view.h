#pragma once
// The view: the machine's frame at the page's own device pixels, where they
// are not a whole multiple of it (the page shows a whole multiple as the
// frame's own canvas, scaled by the browser). Scaled sharp bilinear by the
// scaler every host shares (host/sharp_scale.h), only the part of it that
// changed, and handed to the page in bands of rows, which it keeps in its
// own canvas's pixels (outside the machine's memory) and shows as they are:
// the browser scales nothing.
//
// The page sets the view's size (vok_view, 0 x 0 for none) whenever its
// layout changes; the view is then drawn whole from the last frame.
#include <cstdint>

namespace host {

// The frame as the page's pixels (RGBA words, rows width apart), of which
// the box x0..x1, y0..y1 (inclusive) changed: that part of the view goes
// to the page. The frame stays where it is until the next call.
void ViewChanged(const uint32_t* frame, int width, int height, int x0, int y0, int x1, int y1);

}  // namespace host
