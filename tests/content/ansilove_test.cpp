// The bulletin-board screens of assets/ansi rendered by our interpreter on
// the text console, against ansilove's rendering of the same file. Our
// console's cells are written out as a binary screen (character and
// attribute per cell), which ansilove renders with the same font and
// palette; the two pictures are compared cell by cell (8x16 pixels each).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/ansi.h"
#include "host/read_file.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "power_on.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// ansilove writes 4-bit palette pictures; libpng's simplified reader turns
// them into RGB.
bool ReadPng(const fs::path& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// 80 columns for both the screen and the binary dump.
bool Ansilove(const fs::path& input, const fs::path& output) {
  const std::string command =
      "ansilove -q -c 80 -o '" + output.string() + "' '" + input.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool SameCell(const Picture& a, const Picture& b, int col, int row) {
  for (int y = row * 16; y < row * 16 + 16; ++y) {
    for (int x = col * 8 * 3; x < (col * 8 + 8) * 3; ++x) {
      const size_t i = size_t(y) * size_t(a.width) * 3 + size_t(x);
      if (a.rgb[i] != b.rgb[i]) return false;
    }
  }
  return true;
}

TEST(Ansilove, BulletinBoardScreensMatchCellByCell) {
  const char* source = std::getenv("VOK_SOURCE_DIR");
  if (source == nullptr || !fs::is_directory(fs::path(source) / "assets" / "ansi")) {
    GTEST_SKIP() << "no assets/ansi";
  }
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ansilove";
  const fs::path work = FreshTestDir("ansilove");
  int screens = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(source) / "assets" / "ansi")) {
    if (entry.path().extension() != ".ans") continue;
    ++screens;
    std::string bytes;
    ASSERT_TRUE(host::ReadFile(entry.path(), bytes));

    PowerOnProgram(pc::MachineConfig{}, nullptr);
    pc::ConsoleInit();
    pc::ClrScr();
    InitAnsiState();
    for (const char c : bytes) AnsiPutChar(uint8_t(c));

    std::string cells;
    for (uint16_t i = 0; i < 80 * 25 * 2; ++i) cells += char(pc::Mem(0xB800, i));
    std::ofstream(work / "ours.bin", std::ios::binary) << cells;

    Picture theirs;
    Picture ours;
    ASSERT_TRUE(Ansilove(entry.path(), work / "theirs.png"));
    ASSERT_TRUE(Ansilove(work / "ours.bin", work / "ours.png"));
    ASSERT_TRUE(ReadPng(work / "theirs.png", theirs));
    ASSERT_TRUE(ReadPng(work / "ours.png", ours));
    ASSERT_EQ(theirs.width, 640) << entry.path();
    ASSERT_EQ(ours.width, 640);
    // ansilove's canvas ends at the last row the screen reaches.
    ASSERT_LE(theirs.height, ours.height) << entry.path();
    int differences = 0;
    for (int row = 0; row < theirs.height / 16; ++row) {
      for (int col = 0; col < 80; ++col) {
        if (!SameCell(theirs, ours, col, row)) {
          ++differences;
          ADD_FAILURE() << entry.path().filename() << ": cell column " << col + 1 << " row "
                        << row + 1 << " differs";
        }
        if (differences > 20) return;
      }
    }
  }
  EXPECT_GT(screens, 0);
  fs::remove_all(work);
}

}  // namespace
