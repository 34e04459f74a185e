// What the hosts write for the reader: whole files or none, with the reason
// of a failure; and the paths in their messages.
#include "host/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "host/display.h"
#include "host/png.h"
#include "host/quoted.h"
#include "host/wav.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// A process limit on the size of files written, as a full disk shows it:
// writes past it fail (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

host::Image Noise() {
  host::Image img{320, 200, std::vector<uint8_t>(320 * 200 * 3)};
  uint32_t x = 1;
  for (uint8_t& b : img.rgb) b = uint8_t((x = x * 1103515245 + 12345) >> 24);
  return img;
}

// Each writer, on a file that the limit cuts short: false, the reason, and
// no partial file; the same write without the limit succeeds.
TEST(OutputFile, AWriteThatFailsPartWayLeavesNoFile) {
  const fs::path dir = FreshDirForThisTest("output");
  const std::vector<int16_t> samples(100'000, 7);
  const struct {
    const char* name;
    std::function<bool(const std::string&, std::string&)> write;
  } writers[] = {
      {"shot.png",
       [](const std::string& p, std::string& e) { return host::WritePng(p, Noise(), e); }},
      {"card.wav",
       [](const std::string& p, std::string& e) {
         return host::WriteWav8(p, 4716, std::vector<uint8_t>(100'000, 128), e);
       }},
      {"heard.wav", [&](const std::string& p,
                        std::string& e) { return host::WriteWav16(p, 48000, samples, e); }},
      {"text.txt",
       [](const std::string& p, std::string& e) {
         return host::WriteOutput(p, {std::string(100'000, 'x')}, e);
       }},
  };
  for (const auto& w : writers) {
    const std::string path = (dir / w.name).string();
    std::string error;
    {
      const FileSizeLimit limit(4096);
      EXPECT_FALSE(w.write(path, error)) << w.name;
    }
    EXPECT_EQ(error, "File too large") << w.name;
    EXPECT_FALSE(fs::exists(path)) << w.name;
    EXPECT_TRUE(w.write(path, error)) << w.name << ": " << error;
    EXPECT_GT(fs::file_size(path), 4096u) << w.name;
  }
  fs::remove_all(dir);
}

// A device is written to, never removed; a missing folder is a reason too.
TEST(OutputFile, DevicesStayAndReasonsAreNamed) {
  std::string error;
  EXPECT_FALSE(host::WriteWav8("/dev/full", 4716, std::vector<uint8_t>(10, 128), error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_TRUE(fs::exists("/dev/full"));
  EXPECT_FALSE(host::WritePng("/dev/full", Noise(), error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_TRUE(fs::exists("/dev/full"));
  EXPECT_FALSE(host::WritePng("/nonexistent-folder/a.png", Noise(), error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_TRUE(host::WriteOutput("/dev/null", {"a", "b"}, error)) << error;
}

TEST(QuotedPath, ShowsAPathAsItIsCutInTheMiddle) {
  const std::string long_name = "/home/reader/" + std::string(300, 'a') + "/final.png";
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"out/final.png", "'out/final.png'"},
      {"", "''"},
      {"Musik/\xC3\xBC"
       "ber.wav",
       "'Musik/\xC3\xBC"
       "ber.wav'"},                                            // UTF-8 as it is
      {"a\x1B[2Jb\nc\x7F", "'a\\x1B[2Jb\\x0Ac\\x7F'"},         // controls escaped
      {"bad\xFF\xC3(\xE2\x82", "'bad\\xFF\\xC3(\\xE2\\x82'"},  // not UTF-8
      {"c1\xC2\x9B"
       "1m",
       "'c1\\xC2\\x9B1m'"},  // a C1 control
      {"\xF0\x9F\x8E\xB5", "'\xF0\x9F\x8E\xB5'"},
      {long_name,
       "'/home/reader/" + std::string(17, 'a') + "..." + std::string(20, 'a') + "/final.png'"},
      {std::string(63, 'x'), "'" + std::string(63, 'x') + "'"},
      {std::string(64, 'x'), "'" + std::string(30, 'x') + "..." + std::string(30, 'x') + "'"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::QuotedPath(c.path), c.shown) << c.path;
  // Cut by characters, never inside one.
  const std::string shown = host::QuotedPath(std::string(40, 'x') + std::string(40, '\xE9'));
  EXPECT_EQ(
      shown, "'" + std::string(30, 'x') + "..." + [] {
        std::string s;
        for (int n = 0; n < 30; ++n) s += "\\xE9";
        return s;
      }() + "'");
}

}  // namespace
