#pragma once
// Sines of whole degrees and rounding to the nearest integer with halves
// away from zero, for the motion of the balls and the pace of the intro.
#include <cmath>
#include <cstdint>
#include <numbers>

// The angle is reduced to 0..359 first, so large step counts lose nothing.
inline double SinDegrees(int64_t degrees) {
  const int64_t reduced = ((degrees % 360) + 360) % 360;
  return std::sin(double(reduced) * std::numbers::pi / 180.0);
}

// Products such as 45 * sin(30 degrees) should be exact halves but come out
// an ulp short; they are snapped to the nearest millionth first so that
// they round away from zero as the exact value does.
inline int RoundHalfAway(double value) {
  return int(std::round(std::round(value * 1e6) / 1e6));
}
