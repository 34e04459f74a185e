/*
 * Splits scaling into a table for each axis and a pixel pass. MakeScaleAxis works out in integers
 * which source pixel and weight a target position uses, and ScaleRect reads two such tables to
 * fill a rectangle. TargetSpan goes the other way, from source pixels to the target positions that
 * show them. ScaleSharp packs an RGB image into words, scales it whole and unpacks it.
 */
#include "host/sharp_scale.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// a and b mixed as (256 - w) : w, channel by channel.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  // Two channels share each multiplication, 16 bits apart. The weights sum to 256, so a channel
  // reaches at most 255 * 256 = 65280 and cannot carry into its neighbour.
  const uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t ag = ((((a >> 8) & 0xFF00FFu) * v + ((b >> 8) & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  return rb | ag << 8;
}

}  // namespace

ScaleAxis MakeScaleAxis(int source, int target) {
  ScaleAxis axis;
  axis.source = source;
  axis.target = target;
  axis.index.resize(size_t(target));
  axis.weight.resize(size_t(target));
  axis.first.assign(size_t(source), target);
  axis.end.assign(size_t(source), 0);
  // Rounding k up keeps prescaled >= target, so num below is never negative. For 2 pixels to 3, k
  // is 2 and the positions get index 0, 0, 1 with weights 0, 128, 0.
  const int64_t k = std::max<int64_t>(1, (int64_t(target) + source - 1) / source);
  const int64_t prescaled = source * k, den = 2 * int64_t(target);
  for (int t = 0; t < target; ++t) {
    // The target pixel's centre in the prescaled picture, whose pixel
    // centres lie at whole positions: between pixels j and j + 1.
    const int64_t num = (2 * int64_t(t) + 1) * prescaled - target;
    int64_t j = num / den, rem = num % den;
    // The last prescaled pixel has no right neighbour; clearing rem leaves the weight at 0, so
    // index + 1 is not read past the source.
    if (j >= prescaled - 1) j = prescaled - 1, rem = 0;
    int a = int(j / k);
    const int b = int((j + 1) / k);
    int w = 0;
    if (b != a && rem != 0) {
      w = int((rem * 512 + den) / (2 * den));
      // A weight rounded up to 256 is the next pixel alone.
      if (w == 256) a = b, w = 0;
    }
    axis.index[size_t(t)] = a;
    axis.weight[size_t(t)] = uint16_t(w);
    for (int s = a; s <= (w ? a + 1 : a); ++s) {
      axis.first[size_t(s)] = std::min(axis.first[size_t(s)], t);
      axis.end[size_t(s)] = std::max(axis.end[size_t(s)], t + 1);
    }
  }
  return axis;
}

void TargetSpan(const ScaleAxis& axis, int s0, int s1, int& t0, int& t1) {
  t0 = axis.target;
  t1 = 0;
  for (int s = std::max(0, s0); s <= std::min(s1, axis.source - 1); ++s) {
    t0 = std::min(t0, axis.first[size_t(s)]);
    t1 = std::max(t1, axis.end[size_t(s)]);
  }
  // An empty range, or one holding only source pixels that a reduction skips, ends as an empty
  // span, t0 == t1.
  if (t1 < t0) t1 = t0;
}

void ScaleRect(const uint32_t* source, int pitch, const ScaleAxis& ax, const ScaleAxis& ay, int x0,
               int x1, int y0, int y1, uint32_t* out, int out_pitch) {
  for (int y = y0; y < y1; ++y) {
    uint32_t* line = out + size_t(y - y0) * size_t(out_pitch);
    const int iy = ay.index[size_t(y)], wy = ay.weight[size_t(y)];
    // A row that shows the same source row as the one above is a copy.
    if (y > y0 && wy == 0 && ay.weight[size_t(y - 1)] == 0 && ay.index[size_t(y - 1)] == iy) {
      std::memcpy(line, line - out_pitch, size_t(x1 - x0) * 4);
      continue;
    }
    const uint32_t* row0 = source + size_t(iy) * size_t(pitch);
    // Without a weight row0 may be the last source row, so the row after it must not be read.
    const uint32_t* row1 = wy ? row0 + pitch : row0;
    for (int x = x0; x < x1; ++x) {
      const int ix = ax.index[size_t(x)], wx = ax.weight[size_t(x)];
      uint32_t top = row0[ix], bottom = row1[ix];
      if (wx) {
        top = Blend(top, row0[ix + 1], uint32_t(wx));
        bottom = Blend(bottom, row1[ix + 1], uint32_t(wx));
      }
      line[x - x0] = wy ? Blend(top, bottom, uint32_t(wy)) : top;
    }
  }
}

Image ScaleSharp(const Image& img, int width, int height) {
  std::vector<uint32_t> pixels(size_t(img.width) * size_t(img.height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &img.rgb[i * 3];
    pixels[i] = p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  }
  std::vector<uint32_t> scaled(size_t(width) * size_t(height));
  ScaleRect(pixels.data(), img.width, MakeScaleAxis(img.width, width),
            MakeScaleAxis(img.height, height), 0, width, 0, height, scaled.data(), width);
  Image out{width, height, std::vector<uint8_t>(scaled.size() * 3)};
  for (size_t i = 0; i < scaled.size(); ++i) {
    out.rgb[i * 3] = uint8_t(scaled[i]);
    out.rgb[i * 3 + 1] = uint8_t(scaled[i] >> 8);
    out.rgb[i * 3 + 2] = uint8_t(scaled[i] >> 16);
  }
  return out;
}

}  // namespace host
