#include "tour.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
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

namespace {

// The run's folder, made when a tour first asks for it; after the tests, it
// goes or is named.
class RunFolder : public ::testing::Environment {
 public:
  const fs::path& Path() {
    if (path_.empty()) {
      std::string name = (fs::temp_directory_path() / "vok-tour-XXXXXX").string();
      if (::mkdtemp(name.data()) == nullptr) {
        std::perror(name.c_str());
        std::abort();
      }
      path_ = name;
    }
    return path_;
  }
  void TearDown() override {
    if (path_.empty()) return;
    if (::testing::UnitTest::GetInstance()->Passed() && std::getenv("VOK_KEEP_TOURS") == nullptr) {
      fs::remove_all(path_);
    } else {
      std::printf("The tours' folders are kept in %s\n", path_.c_str());
    }
  }

 private:
  fs::path path_;
};
RunFolder* const run_folder =
    static_cast<RunFolder*>(::testing::AddGlobalTestEnvironment(new RunFolder));

// Runs program (a command, quoted as needed) on the tour's script in dir.
int RunIn(const fs::path& dir, const std::string& program, const std::string& options) {
  const std::string command = "cd '" + dir.string() + "' && " + program +
                              " --headless --script tour.script --out . --wav card.wav " + options +
                              " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const fs::path& path, bool console) {
  std::string bytes;
  host::ReadFile(path, bytes);
  // A Windows console ends its lines with CR LF.
  if (console) bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  return bytes;
}

// Every file of the tour's folder must be in the twin's, with the same
// bytes, and the twin must have no others.
void ExpectSameFiles(const fs::path& dir, const fs::path& twin) {
  std::vector<std::string> names, twin_names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(twin))
    twin_names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::sort(twin_names.begin(), twin_names.end());
  EXPECT_EQ(names, twin_names) << "the files of " << dir << " and " << twin;
  for (const std::string& name : names) {
    if (fs::is_directory(dir / name)) continue;
    const bool console = name == "stdout.txt" || name == "stderr.txt";
    EXPECT_TRUE(Bytes(dir / name, console) == Bytes(twin / name, console))
        << name << " differs from the twin's (" << twin << ")";
  }
}

}  // namespace

fs::path TourFolder(const std::string& name) {
  const fs::path dir = run_folder->Path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TourResult RunTour(const std::string& name, const std::string& script, const std::string& options,
                   void (*prepare)(const fs::path&)) {
  TourResult result;
  result.dir = TourFolder(name);
  // With VOK_TWIN, a command that runs another build of vok (as "wine
  // vok.exe"), every tour runs on it as well, in a folder of its own beside
  // this one, and must end alike and leave the same files, byte for byte.
  const char* twin = std::getenv("VOK_TWIN");
  const fs::path twin_dir = twin ? TourFolder(name + "-twin") : fs::path();
  for (const fs::path& dir : {result.dir, twin_dir}) {
    if (dir.empty()) continue;
    if (prepare) prepare(dir);
    std::ofstream(dir / "tour.script") << script;
  }
  result.exit_code = RunIn(result.dir, std::string("'") + VOK_PROGRAM + "'", options);
  if (twin) {
    EXPECT_EQ(RunIn(twin_dir, twin, options), result.exit_code) << "the twin's exit code";
    ExpectSameFiles(result.dir, twin_dir);
  }
  return result;
}

std::string ToTopMenu(char answer) {
  return std::string("wait 500\nkey ") + answer + "\nwait 9000\n";
}
