// Sharp bilinear scaling: whole multiples repeat pixels, other sizes give
// every source pixel the same size with at most one blended pixel between
// two neighbours.
#include "host/sharp_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/png.h"

namespace {

TEST(SharpScale, EverySourcePixelTheSameSizeWithAtMostOneBlendedEdge) {
  const struct Case {
    int source, target;
  } cases[] = {
      {320, 1600}, {200, 1200},  // whole multiples: no blend
      {200, 720},  {320, 960},   // 3.6 and 3: rows of 3 and 4 pixels by turns with nearest
      {400, 1080}, {720, 1440},  // text mode in a 1920x1080 frame
      {720, 1000}, {200, 81},    // less than two pixels each, and smaller than the source
  };
  for (const Case& c : cases) {
    const host::ScaleAxis axis = host::MakeScaleAxis(c.source, c.target);
    const double ratio = double(c.target) / c.source;
    std::vector<int> pure(size_t(c.source)), blended(size_t(c.source));
    for (int t = 0; t < c.target; ++t) {
      const int s = axis.index[size_t(t)];
      ASSERT_LT(axis.weight[size_t(t)], 256);
      if (axis.weight[size_t(t)] == 0) {
        ++pure[size_t(s)];
      } else {
        ASSERT_LT(s + 1, c.source);
        ++blended[size_t(s)];
      }
      if (t > 0) {
        EXPECT_GE(s, axis.index[size_t(t - 1)]) << c.source << "->" << c.target;
      }
    }
    for (int s = 0; s < c.source; ++s) {
      EXPECT_LE(blended[size_t(s)], 1) << c.source << "->" << c.target << " at " << s;
      if (ratio >= 2) {
        EXPECT_GE(pure[size_t(s)], int(std::floor(ratio)) - 1) << c.source << "->" << c.target;
        EXPECT_LE(pure[size_t(s)], int(std::ceil(ratio))) << c.source << "->" << c.target;
      }
      if (ratio == std::floor(ratio)) {
        EXPECT_EQ(pure[size_t(s)], int(ratio)) << c.source << "->" << c.target;
      }
      // Where each source pixel shows.
      for (int t = axis.first[size_t(s)]; t < axis.end[size_t(s)]; ++t) {
        const int i = axis.index[size_t(t)];
        EXPECT_TRUE(i == s || (i == s - 1 && axis.weight[size_t(t)] > 0))
            << c.source << "->" << c.target << " at " << s;
      }
    }
  }
}

TEST(SharpScale, WholeMultiplesAreRepeatedPixelsAndEdgesBlendBetweenNeighbours) {
  host::Image img{4, 2, {}};
  for (int i = 0; i < 8; ++i) {
    const uint8_t v = (i % 2) ? 255 : 0;
    img.rgb.insert(img.rgb.end(), {v, uint8_t(i * 30), uint8_t(255 - v)});
  }
  const host::Image whole = host::ScaleSharp(img, 20, 12);
  EXPECT_EQ(whole.rgb, host::ScaleImage(img, 5, 6).rgb);
  // Columns of 3.5 pixels: at most a blended pixel between each pair (none
  // where the edge falls between two target pixels), of the pair's own
  // (to within the blend's rounding).
  const host::Image half = host::ScaleSharp(img, 14, 2);
  int blends = 0;
  for (int x = 0; x < 14; ++x) {
    const uint8_t r = half.rgb[size_t(x) * 3];
    if (r != 0 && r != 255) {
      ++blends;
      EXPECT_NEAR(half.rgb[size_t(x) * 3] + half.rgb[size_t(x) * 3 + 2], 255, 1) << x;
    }
  }
  EXPECT_GE(blends, 1);
  EXPECT_LE(blends, 3);
}

}  // namespace
