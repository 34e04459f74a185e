#pragma once
// Sharp bilinear scaling: the picture is scaled up by whole pixels to the
// first size at least as large as the target (each source pixel k by k
// prescaled pixels, k = ceil(target / source) on each axis), and from there
// smoothly (bilinear) down to the target. Every source pixel then covers
// the same width and height in the target, give or take one blended pixel
// at its edges; where the target is a whole multiple of the source it is
// plain pixel repetition, with no blend at all.
//
// Pixels are 32-bit words of four 8-bit channels in any order (RGBA,
// 0x00RRGGBB, ...): they are blended channel by channel.
#include <cstdint>
#include <vector>

#include "host/display.h"

namespace host {

// One axis of the scaling: target position t shows source pixel index[t]
// blended with index[t] + 1 by weight[t] / 256 (0: index[t] alone).
struct ScaleAxis {
  int source = 0, target = 0;
  std::vector<int> index;
  std::vector<uint16_t> weight;
  // The target positions first[s] .. end[s] - 1 show source pixel s.
  std::vector<int> first, end;
};
ScaleAxis MakeScaleAxis(int source, int target);
// The target positions t0..t1 - 1 that show any of source pixels s0..s1.
void TargetSpan(const ScaleAxis& axis, int s0, int s1, int& t0, int& t1);

// Target pixels x0..x1 - 1 of rows y0..y1 - 1 from the source picture
// (rows pitch words apart), written at out (rows out_pitch words apart,
// out pointing at target pixel x0, y0).
void ScaleRect(const uint32_t* source, int pitch, const ScaleAxis& ax, const ScaleAxis& ay, int x0,
               int x1, int y0, int y1, uint32_t* out, int out_pitch);

// A whole RGB image scaled to width x height.
Image ScaleSharp(const Image& img, int width, int height);

}  // namespace host
