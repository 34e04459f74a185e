// vok-kit import-picture: an ordinary RGB picture of each kind, mapped onto
// that picture's palette rules in a starter issue, passes the checks, with
// or without dithering; a picture of another size is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art_io.h"
#include "kit_test_support.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// A colourful RGB picture: stripes, a gradient and a bright spot over the
// whole of it (the menu's area too).
fs::path Picture(const fs::path& dir, const char* name, int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      p[0] = uint8_t(x * 255 / width);
      p[1] = uint8_t((x / 8 + y / 8) % 2 ? 240 : 30);
      p[2] = uint8_t(y * 255 / height);
    }
  }
  std::string error;
  const fs::path path = dir / name;
  EXPECT_TRUE(WriteRgbPng(path.string(), width, height, rgb, error)) << error;
  return path;
}

}  // namespace

TEST(KitImportPicture, EachKindPassesTheChecks) {
  const fs::path top = FreshDirForThisTest("kit");
  int code = -1;
  ASSERT_EQ((RunKit({"new", (top / "pulse").string()}, code), code), 0);
  const struct {
    const char* kind;
    int width, height;
    const char* file;
  } kinds[] = {{"background", 320, 200, "background.png"},
               {"advert", 320, 199, "advert.png"},
               {"intro", 210, 64, "intro_logo.png"}};
  for (const bool dither : {false, true}) {
    for (const auto& k : kinds) {
      const fs::path source = Picture(top, "source.png", k.width, k.height);
      const std::string out = dither ? RunKit({"import-picture", source.string(), "--as", k.kind,
                                               "--dither", (top / "pulse").string()},
                                              code)
                                     : RunKit({"import-picture", source.string(), "--as", k.kind,
                                               (top / "pulse").string()},
                                              code);
      EXPECT_EQ(code, 0) << out;
      EXPECT_EQ(out, (top / "pulse" / "art" / k.file).string() + "\n");
      EXPECT_EQ(RunKit({"check", (top / "pulse").string()}, code), "") << k.kind;
      EXPECT_EQ(code, 0);
    }
  }
  const fs::path wrong = Picture(top, "small.png", 64, 64);
  const std::string out =
      RunKit({"import-picture", wrong.string(), "--as", "advert", (top / "pulse").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("small.png: is 64x64; the advert is 320x199: scale or crop it to that first"),
            std::string::npos)
      << out;
  fs::remove_all(top);
}

// The guide's examples, as written, in a home of their own with the
// pictures they name.
TEST(KitImportPicture, TheGuidesExamplesRunAsWritten) {
  const fs::path home = FreshDirForThisTest("kit");
  int code = -1;
  ASSERT_EQ((RunKit({"new", (home / "pulse").string()}, code), code), 0);
  Picture(home, "logo.png", 210, 64);
  Picture(home, "skyline.png", 320, 200);
  const std::vector<std::string> lines = GuideBlock(Guide(), "## Bringing your own picture");
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    const std::string out =
        RunCommand("cd " + Quoted(home) + " && PATH=" + Quoted(fs::path(VOK_KIT).parent_path()) +
                       ":\"$PATH\" " + AtHome(line, home) + " 2>&1",
                   &code);
    EXPECT_EQ(code, 0) << line << "\n" << out;
  }
  EXPECT_EQ(RunKit({"check", (home / "pulse").string()}, code), "");
  EXPECT_EQ(code, 0);
  fs::remove_all(home);
}
