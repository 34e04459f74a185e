#pragma once
// Runs the whole magazine headless, as a reader would meet it, and gives
// back what the reader would see and get.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TourResult {
  int exit_code = -1;
  std::filesystem::path dir;  // the current directory (data files, extracts, snapshots)
  std::string Text(const std::string& shot) const;  // a text-mode shot's or final's lines
  std::vector<std::string> Lines(const std::string& shot) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
  bool Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) const;
};
Picture ReadShot(const TourResult& tour, const std::string& shot);

// The folder for a tour of this name, fresh and empty. Every tour of one
// run of a test program has its folder in the run's own, made at the first
// call as $TMPDIR/vok-tour-XXXXXX (so that runs in other checkouts at the
// same time never meet): it is removed when all of the program's tests
// passed, and kept, its name printed, when one failed or VOK_KEEP_TOURS is
// set.
std::filesystem::path TourFolder(const std::string& name);

// Runs vok --headless in the tour's fresh folder with the script and
// options; `prepare` may put files into the folder first.
TourResult RunTour(const std::string& name, const std::string& script,
                   const std::string& options = "",
                   void (*prepare)(const std::filesystem::path&) = nullptr);

// 6-bit DAC value as the snapshots show it.
inline uint8_t Dac8(int v) {
  return uint8_t(v * 255 / 63);
}

// The start of every tour: past the mouse prompt (answered with `answer`),
// the intro and the fade-in, ready at the top menu.
std::string ToTopMenu(char answer = 'n');
