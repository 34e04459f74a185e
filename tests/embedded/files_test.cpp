// The data files written from the embedded items and removed again, the
// run-time errors of the file steps, and the picture decoded into the
// frame buffer.
#include "embedded/files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "issue_files.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// A text cell takes two bytes with the character first, so row 1 begins at offset 160. Trailing
// blanks are cut, and a blank row gives an empty string.
std::string ScreenRow(int row) {
  std::string s;
  for (int c = 0; c < 80; ++c) s += char(pc::Mem(pc::kTextSeg, uint16_t((row * 80 + c) * 2)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// "Runtime error N at SSSS:OOOO." with a hexadecimal address.
bool IsRuntimeReport(const std::string& line, int code) {
  const std::string head = "Runtime error " + std::to_string(code) + " at ";
  // The ten characters after the head are four digits, a colon, four digits and the closing
  // period. Checking the length first keeps the indexing below inside the line.
  if (line.size() != head.size() + 10 || line.compare(0, head.size(), head) != 0) return false;
  // The loop stops before the last character, which the return checks. The cast is needed because
  // isxdigit is undefined for negative char values.
  for (size_t i = head.size(); i < line.size() - 1; ++i) {
    const bool separator = i == head.size() + 4;
    if (separator ? line[i] != ':' : !std::isxdigit(static_cast<unsigned char>(line[i]))) {
      return false;
    }
  }
  return line.back() == '.';
}

class EmbeddedFiles : public ::testing::Test {
 protected:
  // The directory has to exist in dir before PowerOn, which copies the path into the machine's
  // configuration.
  void SetUp() override {
    dir = FreshDirForThisTest("embedded");
    PowerOn(560u * 1024u);
  }
  // Faults are cleared so that a test which set some does not hand them on to the next one.
  void TearDown() override {
    pc::SetDosFaults({});
    fs::remove_all(dir);
  }
  void PowerOn(uint32_t heap_bytes) {
    pc::MachineConfig config;
    config.directory = dir;
    config.heap_bytes = heap_bytes;
    pc::PowerOn(config, nullptr);
    pc::SetDosFaults({});
  }
  // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
  void Extract() {
    ASSERT_EQ(pc::RunProgram([] { ExtractFiles(); }), 0);
  }
  fs::path dir;
};

TEST_F(EmbeddedFiles, ExtractFilesWritesTheThreeFilesWhateverWasThere) {
  // The old files are longer and shorter than the new ones: 200000 bytes against 100368, and 3
  // against 4433. An old tail left in place would show in the size checks.
  std::ofstream(dir / "vok.snd", std::ios::binary) << std::string(200000, 'x');
  std::ofstream(dir / "vokissue.idx", std::ios::binary) << "old";
  // The second run writes over the output of the first.
  for (int run = 0; run < 2; ++run) {
    Extract();
    const std::vector<uint8_t> module = ReadWholeFile(dir / "vok.snd");
    ASSERT_EQ(module.size(), 100368u);
    // The module is the two items end to end, 50184 bytes each, 100368 together.
    EXPECT_EQ(Bytes(module, 0, 50184), Decoded(MusicBlob1));
    EXPECT_EQ(Bytes(module, 50184, 50184), Decoded(MusicBlob2));
    EXPECT_EQ(module, IssueFile("vok.mod"));
    const std::vector<uint8_t> index = ReadWholeFile(dir / "vokissue.idx");
    ASSERT_EQ(index.size(), 4433u);
    EXPECT_EQ(index, IssueFile("vokissue.idx"));
    const std::vector<uint8_t> text = ReadWholeFile(dir / "vokissue.txt");
    ASSERT_EQ(text.size(), 21120u);
    EXPECT_EQ(text, IssueFile("vokissue.txt"));
  }
}

TEST_F(EmbeddedFiles, AFailingStepStopsWithTheRuntimesReport) {
  // With 60000 bytes free the first half of 50184 fits and 9816 bytes of the second follow before
  // error 101, so a file of 60000 stays behind. A heap of 40000 cannot hold one half, and error
  // 203 comes before any file is made.
  const struct {
    const char* what;
    pc::DosFaults faults;
    uint32_t heap_bytes;
    int code;
    uintmax_t module_size;  // what is left of "vok.snd"; 0: no file
  } cases[] = {
      {"read-only directory", {.read_only = true}, 560u * 1024u, 5, 0},
      {"disk full in the append", {.disk_free_bytes = 60000}, 560u * 1024u, 101, 60000},
      {"no heap for the buffer", {}, 40000, 203, 0},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // PowerOn resets the faults, so the case's own faults must be set after it.
    PowerOn(c.heap_bytes);
    pc::SetDosFaults(c.faults);
    EXPECT_EQ(pc::RunProgram([] { ExtractFiles(); }), c.code) << c.what;
    EXPECT_TRUE(IsRuntimeReport(ScreenRow(0), c.code)) << c.what << ": " << ScreenRow(0);
    // file_size throws for a missing file, hence the exists test, which turns "no file" into 0.
    EXPECT_EQ(fs::exists(dir / "vok.snd") ? fs::file_size(dir / "vok.snd") : 0, c.module_size)
        << c.what;
    // The index is written after the module, so its absence shows that nothing ran past the
    // failing step.
    EXPECT_FALSE(fs::exists(dir / "vokissue.idx")) << c.what;
  }
}

TEST_F(EmbeddedFiles, RemoveFilesDeletesTheThree) {
  Extract();
  EXPECT_EQ(pc::RunProgram([] { RemoveFiles(); }), 0);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(EmbeddedFiles, RemoveFilesStopsAtTheFirstFailure) {
  Extract();
  fs::remove(dir / "vok.snd");
  // Code 2 is the DOS error for a file not found. The missing module is the first to be deleted,
  // so the other two must still be there.
  EXPECT_EQ(pc::RunProgram([] { RemoveFiles(); }), 2);
  EXPECT_TRUE(fs::exists(dir / "vokissue.idx"));
  EXPECT_TRUE(fs::exists(dir / "vokissue.txt"));
}

// On a quit request every file that can go goes, past any failure; one
// line names the files already gone, another those that had to stay.
TEST_F(EmbeddedFiles, RemoveWrittenFilesGoesOnPastFailures) {
  const struct {
    const char* what;
    const char* gone;
    const char* read_only;
    uint16_t result;
    std::string said;
  } cases[] = {
      {"all there", nullptr, nullptr, 0, ""},
      {"one gone", "vok.snd", nullptr, 0, "vok: vok.snd was already gone\n"},
      {"one read-only", nullptr, "vokissue.idx", 5,
       "vok: cannot delete vokissue.idx (DOS error 5)\n"},
      {"both", "vokissue.txt", "vok.snd", 5,
       "vok: vokissue.txt was already gone\nvok: cannot delete vok.snd (DOS error 5)\n"},
  };
  for (const auto& c : cases) {
    Extract();
    if (c.gone) fs::remove(dir / c.gone);
    if (c.read_only)
      fs::permissions(dir / c.read_only, fs::perms::owner_write, fs::perm_options::remove);
    // The capture spans just the one call, so c.said has to match its whole output.
    testing::internal::CaptureStderr();
    // A file already gone is reported but leaves the result 0, while a failed deletion gives its
    // DOS error. In the "both" case the line for the gone vokissue.txt comes before the one for
    // vok.snd, so the lines are grouped by kind.
    EXPECT_EQ(RemoveWrittenFiles(), c.result) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.what;
    for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) {
      const bool kept = c.read_only && std::string(name) == c.read_only;
      EXPECT_EQ(fs::exists(dir / name), kept) << c.what << ": " << name;
    }
    // A fresh directory keeps the read-only file of one case out of the next case's Extract.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

TEST_F(EmbeddedFiles, DecodeAdvertPictureWritesRows0To198AndNoMore) {
  uint8_t* frame = pc::MemPtr(pc::kFrameSeg, 0);
  // The whole 64 KB segment gets a marker value first, so that a write past the picture shows.
  std::fill(frame, frame + 65536, uint8_t(0x5A));
  DecodeAdvertPicture(frame);
  const std::vector<uint8_t> screen(frame, frame + 65536);
  // 199 rows of 320 bytes make 63680; row 199 would begin at that offset and must keep the marker.
  EXPECT_EQ(Bytes(screen, 0, 63680), IssueFile("advert_picture.bin"));
  EXPECT_EQ(Bytes(screen, 63680, 65536 - 63680), std::vector<uint8_t>(65536 - 63680, 0x5A));
}

}  // namespace
