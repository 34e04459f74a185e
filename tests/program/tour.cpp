#include "tour.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string TourResult::Text(const std::string& shot) const {
  std::ifstream f(dir / (shot + ".txt"));
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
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
  Picture img;
  FILE* f = std::fopen((tour.dir / (shot + ".png")).c_str(), "rb");
  if (!f) return img;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  img.width = int(png_get_image_width(png, info));
  img.height = int(png_get_image_height(png, info));
  img.rgb.resize(size_t(img.width) * img.height * 3);
  for (int y = 0; y < img.height; ++y) png_read_row(png, &img.rgb[size_t(y) * img.width * 3], nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return img;
}

TourResult RunTour(const std::string& name, const std::string& script, const std::string& options,
                   void (*prepare)(const fs::path&)) {
  TourResult result;
  result.dir = fs::temp_directory_path() / ("vok-tour-" + name);
  fs::remove_all(result.dir);
  fs::create_directories(result.dir);
  if (prepare) prepare(result.dir);
  std::ofstream(result.dir / "tour.script") << script;
  const char* bin = std::getenv("VOK_BINARY_DIR");
  const std::string vok = std::string(bin ? bin : ".") + "/src/shell/vok";
  const std::string command = "cd '" + result.dir.string() + "' && '" + vok +
                              "' --headless --script tour.script --out . --wav card.wav " + options +
                              " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ToTopMenu(char answer) {
  return std::string("wait 500\nkey ") + answer + "\nwait 9000\n";
}
