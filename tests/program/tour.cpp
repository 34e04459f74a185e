#include "tour.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/png.h"
#include "host/read_file.h"

namespace fs = std::filesystem;

std::string TourResult::Text(const std::string& shot) const {
  std::string text;
  host::ReadFile(dir / (shot + ".txt"), text);
  return text;
}

std::vector<std::string> TourResult::Lines(const std::string& shot) const {
  std::vector<std::string> lines;
  std::istringstream in(Text(shot));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Picture::Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) const {
  const uint8_t* p = At(x, y);
  return p[0] == r && p[1] == g && p[2] == b;
}

Picture ReadShot(const TourResult& tour, const std::string& shot) {
  host::Image img;
  host::ReadPng((tour.dir / (shot + ".png")).string(), img);
  return Picture{img.width, img.height, std::move(img.rgb)};
}

TourResult RunTour(const std::string& name, const std::string& script, const std::string& options,
                   void (*prepare)(const fs::path&)) {
  TourResult result;
  // Kept after the run for a look at what went wrong, and so named for the
  // tour alone: the next run of the same tour starts by removing it.
  result.dir = fs::temp_directory_path() / ("vok-tour-" + name);
  fs::remove_all(result.dir);
  fs::create_directories(result.dir);
  if (prepare) prepare(result.dir);
  std::ofstream(result.dir / "tour.script") << script;
  const std::string command = "cd '" + result.dir.string() + "' && '" + VOK_PROGRAM +
                              "' --headless --script tour.script --out . --wav card.wav " +
                              options + " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ToTopMenu(char answer) {
  return std::string("wait 500\nkey ") + answer + "\nwait 9000\n";
}
