// vgademo: the program's VGA presentation on the headless PC, written out as
// PNG snapshots (twice the size, 640x400) for an eye to judge.
//
//   vgademo OUT_DIR
//
// It runs the intro (snapshots inside it are taken by machine time), fades
// the background in, draws a menu with a button, lets the balls run, shows
// each pattern's paths as a trail picture, draws a page over the gradient
// backdrop, and fades out. Prints the machine time of each stage.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/display.h"
#include "host/png.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "shell/program_state.h"
#include "vga/backdrop.h"
#include "vga/balls.h"
#include "vga/button.h"
#include "vga/font.h"
#include "vga/intro.h"
#include "vga/palette.h"
#include "vga/screen.h"
#include "vga/shaded_line.h"

namespace {

std::string out_dir;
bool failed = false;

void WriteImage(const std::string& name, const host::Image& img) {
  const std::string path = out_dir + "/" + name + ".png";
  std::string reason;
  if (!host::WritePng(path, host::ScaleImage(img, 2, 2), reason)) {
    std::fprintf(stderr, "vgademo: cannot write %s: %s\n", path.c_str(), reason.c_str());
    failed = true;
  }
}

// A part of the screen, each pixel as scale x scale pixels.
void Closeup(const std::string& name, int left, int top, int width, int height, int scale) {
  const host::Image screen = host::RenderDisplay(pc::Now());
  host::Image part{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    std::memcpy(&part.rgb[size_t(y) * width * 3],
                &screen.rgb[(size_t(top + y) * screen.width + left) * 3], size_t(width) * 3);
  }
  std::string reason;
  if (!host::WritePng(out_dir + "/" + name + ".png", host::ScaleImage(part, scale, scale),
                      reason)) {
    std::fprintf(stderr, "vgademo: cannot write %s.png: %s\n", name.c_str(), reason.c_str());
    failed = true;
  }
}

void Shot(const std::string& name) {
  WriteImage(name, host::RenderDisplay(pc::Now()));
  std::printf("%8.3f s  %s\n", double(pc::Now()) / 1e9, name.c_str());
}

// Takes the snapshots that fall due inside a stage that runs on its own
// (the intro, the fades).
struct SnapshotHost : pc::Host {
  std::vector<std::pair<int64_t, std::string>> due;  // machine time, name; in order
  int64_t Sync(int64_t& now_ns) override {
    while (!due.empty() && due.front().first <= now_ns) {
      Shot(due.front().second);
      due.erase(due.begin());
    }
    return now_ns + 1'000'000;
  }
  void At(int64_t from_now_ms, std::string name) {
    due.emplace_back(pc::Now() + from_now_ms * 1'000'000, std::move(name));
  }
};

SnapshotHost snapshots;

void DrawMenu() {
  DrawShadedLine(10, 20, 1,
                 "\xFB"
                 "2BULLETIN BOARDS",
                 ShadeMode::kMetallic);
  DrawShadedLine(10, 28, 1, "1) The Ninth Circle BBS [VGA]", ShadeMode::kMetallic);
  DrawShadedLine(10, 34, 1, "2) Static Line BBS [ANSI]", ShadeMode::kMetallic);
  DrawShadedLine(10, 40, 1, "3) Toggle VOK Balls", ShadeMode::kMetallic);
  DrawText(10, 100,
           "\xFA"
           "1VOK Issue #6, June 1994");
  DrawText(10, 110,
           "\xFA"
           "4Eleven releases of May 1994 reviewed");
  DrawText(10, 116,
           "\xFA"
           "4Editor: Mordant  Code: Tarsier");
  DrawButton(10, 190, "Back");
}

void StartBalls() {
  BallClock = 100;
  for (int n = 0; n < 3; ++n) {
    BallEntering[n] = true;
    BallDrawnX[n] = BallDrawnY[n] = -1;
  }
}

void RunBalls(int steps) {
  for (int i = 0; i < steps; ++i) StepBalls();
}

// The paths of one pattern: every pixel that a ball covered while the
// pattern ran, over the menu screen.
void TrailOfPattern(uint8_t pattern) {
  RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
  DrawMenu();
  StartBalls();
  BallPattern = pattern;
  BallsLeaving = false;
  std::vector<uint8_t> trail(FrameBuffer(), FrameBuffer() + 64000);
  const std::vector<uint8_t> under = trail;
  while (BallPattern == pattern) {
    StepBalls();
    for (int i = 0; i < 64000; ++i) {
      if (FrameBuffer()[i] != under[i]) trail[i] = FrameBuffer()[i];
    }
  }
  host::Image img{kScreenWidth, kScreenHeight, std::vector<uint8_t>(64000 * 3)};
  for (int i = 0; i < 64000; ++i) {
    for (int c = 0; c < 3; ++c)
      img.rgb[i * 3 + c] = uint8_t(pc::Dac()[trail[i] * 3 + c] * 255 / 63);
  }
  WriteImage("trail-pattern" + std::to_string(pattern), img);
  std::printf("%8.3f s  trail of pattern %d\n", double(pc::Now()) / 1e9, pattern);
}

void DrawPage() {
  RestoreBackdrop(BackdropMode::kGradient, BackdropKind::kWholeScreen);
  const char* lines[] = {
      "\xFA"
      "1TUNNEL FURY",
      "\xFA"
      "4Group:     \xFA"
      "1QUASAR",
      "\xFA"
      "4Publisher: \xFA"
      "1Brimstone Interactive",
      "\xFA"
      "4Released:  \xFA"
      "105/03/94",
      "\xFA"
      "4Reviewer:  \xFA"
      "1Gutterball",
      "",
      "\xFA"
      "1Eight levels of tunnels, one ship and far",
      "\xFA"
      "1too many mines, and all of it",
      "\xFB"
      "2FAST AND LOUD.",
  };
  int16_t y = 10;
  for (const char* line : lines) {
    DrawText(10, y, line);
    y = int16_t(y + 6);
  }
  DrawShadedLine(10, 170, 1, "Graphics", ShadeMode::kRamp);
  DrawShadedLine(10, 180, 1, "Sound", ShadeMode::kRamp);
  DrawShadedLine(160, 170, 1, "Gameplay", ShadeMode::kRamp);
  DrawShadedLine(160, 180, 1, "Lasting", ShadeMode::kRamp);
  DrawButton(10, 190, "Page Up");
  DrawButton(70, 190, "Page Down");
  DrawButton(142, 190, "Quit");
  DrawButton(185, 190, "Extract");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vgademo OUT_DIR\n");
    return 2;
  }
  out_dir = argv[1];
  pc::PowerOn(pc::MachineConfig{}, &snapshots);
  ResetProgramState();
  PrerenderFont(1);
  PrerenderFont(2);
  SetVideoMode(0x13);

  const int64_t intro_start = pc::Now();
  snapshots.At(600, "intro-1-line-growing");
  snapshots.At(1950, "intro-2-line-closed");
  snapshots.At(2100, "intro-3-bands");
  snapshots.At(2240, "intro-4-opening");
  snapshots.At(2800, "intro-5-logo");
  snapshots.At(3900, "intro-6-fading");
  RunIntro();
  std::printf("%8.3f s  intro done after %.3f s\n", double(pc::Now()) / 1e9,
              double(pc::Now() - intro_start) / 1e9);

  BlackOutAll();
  CopyBackground();
  const int64_t fade_start = pc::Now();
  snapshots.At(200, "menu-1-fading-in");
  FadeInBackground();
  std::printf("%8.3f s  fade-in took %.1f ms\n", double(pc::Now()) / 1e9,
              double(pc::Now() - fade_start) / 1e6);
  DrawMenu();
  Shot("menu-2-shown");

  StartBalls();
  RunBalls(140);  // ball 3 enters at clock 226, ball 1 at 266
  Shot("menu-3-balls-entering");
  RunBalls(160);
  Shot("menu-4-balls");
  RunBalls(100);
  Shot("menu-5-balls");

  for (uint8_t pattern = 1; pattern <= 5; ++pattern) TrailOfPattern(pattern);

  DrawBalls(BallTargetX, BallTargetY, true);
  DrawPage();
  Shot("page-gradient");
  Closeup("closeup-page-buttons", 0, 164, 120, 36, 6);
  Closeup("closeup-page-text", 0, 8, 120, 60, 6);
  RestoreBackdrop(BackdropMode::kGradient, BackdropKind::kAboveButtons);
  DrawText(10, 10,
           "\xFA"
           "1The text area repainted, the buttons kept");
  Shot("page-repainted");

  RestoreBackdrop(BackdropMode::kPicture, BackdropKind::kWholeScreen);
  snapshots.At(200, "end-fading-out");
  FadeOutBackground();
  Shot("end-faded");
  return failed ? 1 : 0;
}
