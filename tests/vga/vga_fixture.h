/*
 * SetUp powers the machine on before each test, so a test starts in its video mode with both glyph
 * styles already prerendered.
 */
#pragma once
// A powered-on PC in mode 13h with the font prepared.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "power_on.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "vga/font.h"
#include "vga/screen.h"

class VgaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PowerOnProgram(pc::MachineConfig{}, nullptr);
    SetVideoMode(0x13);
    PrerenderFont(1);
    PrerenderFont(2);
  }
  static std::array<uint8_t, 3> Entry(int i) {
    // The palette is flat, three components per colour: entry 2 is bytes 6..8.
    const auto& dac = pc::Dac();
    return {dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]};
  }
  static void FillScreen(uint8_t colour) {
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) FrameBuffer()[i] = colour;
  }
};
