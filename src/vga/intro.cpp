#include "vga/intro.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pc/ports.h"
#include "pc/timing.h"
#include "vga/artwork.h"
#include "vga/degrees.h"
#include "vga/screen.h"

namespace {

constexpr int kLogoWidth = 210;
constexpr int kLogoLeft = kIntroLogoLeft;
constexpr int kLogoTop = 18;  // logo row r is screen row r + 18
constexpr int kCentreRow = 49;
constexpr int kBandCount = 20;
static_assert(kCentreRow + 2 * kBandCount + 1 == kIntroLowestRow);
// The effect's own colours over IntroPalette: a blue ramp 221..250 and a
// pale blue 251 for the middle of the line.
constexpr int kFirstEffectColour = 221;
constexpr int kLastEffectColour = 251;

void FillRow(int y, int left, int right, uint8_t colour) {
  std::memset(FrameBuffer() + PixelOffset(left, y), colour, size_t(right - left + 1));
}

// The four rows of band k: two above the centre line and two below.
int BandRow(int k, int which) {
  constexpr int kOffsets[4] = {0, 1, 0, 1};
  return which < 2 ? kCentreRow - 2 * k + kOffsets[which] : kCentreRow + 2 * k + kOffsets[which];
}

void FillBand(int k, uint8_t colour) {
  for (int which = 0; which < 4; ++which) FillRow(BandRow(k, which), 0, 319, colour);
}

// Screen row 49 - 2k + j shows logo row 31 - 2k + j, and so on: the logo's
// rows stand 18 below their screen rows. Bands from 16 on lie outside the
// logo and turn black.
void RevealBand(int k) {
  if (k >= 16) {
    FillBand(k, 0);
    return;
  }
  for (int which = 0; which < 4; ++which) {
    const int y = BandRow(k, which);
    FillRow(y, 0, kLogoLeft - 1, 0);
    FillRow(y, kLogoLeft + kLogoWidth, 319, 0);
    std::memcpy(FrameBuffer() + PixelOffset(kLogoLeft, y), &IntroLogo[(y - kLogoTop) * kLogoWidth],
                kLogoWidth);
  }
}

void LoadIntroColours() {
  pc::Out(0x3C8, 0);
  for (uint8_t component : IntroPalette) pc::Out(0x3C9, component);
  for (int i = 1; i <= 30; ++i) SetDacEntry(uint8_t(220 + i), 0, 0, uint8_t(2 * i + 3));
  SetDacEntry(kLastEffectColour, 20, 20, 63);
}

void DrawLine() {
  for (int k = 0; k < 160; ++k) {
    const uint8_t colour = uint8_t(225 + k / 6);
    for (int y : {kCentreRow, kCentreRow + 1}) {
      Pixel(k, y) = colour;
      Pixel(319 - k, y) = colour;
    }
    pc::Delay(uint32_t(RoundHalfAway(20 * SinDegrees((k + 20) / 2 + 90))));
  }
}

void OpenBands() {
  int first_hidden = 0;  // the first band not yet revealed
  for (int i = 1; i <= kBandCount; ++i) {
    // From the outermost band inwards; the counter ends at the last band
    // revealed, so a revealed band may be revealed again next step, which
    // redraws the same rows.
    const int first = first_hidden;
    for (int k = i - 1; k >= first; --k) {
      const int colour = 250 - 2 * (2 * i - 1 - k);
      if (colour >= kFirstEffectColour) {
        FillBand(k, uint8_t(colour));
      } else {
        RevealBand(k);
        first_hidden = k + 1;
      }
    }
    pc::Delay(20);
    const int outer = 250 - 2 * i;
    FillBand(i, outer >= kFirstEffectColour ? uint8_t(outer) : 0);
  }
}

void FadeOut() {
  for (int level = 63; level >= 0; --level) {
    pc::Out(0x3C8, 0);
    for (int j = 0; j < 768; ++j) {
      pc::Out(0x3C9, std::min(IntroPalette[j], uint8_t(level)));
      if (j % 250 == 0) WaitVerticalRetrace();
    }
  }
}

}  // namespace

void RunIntro() {
  LoadIntroColours();
  DrawLine();
  pc::Delay(100);
  OpenBands();
  pc::Delay(1000);
  FadeOut();
}
