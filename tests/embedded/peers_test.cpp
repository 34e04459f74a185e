// Our streams and other programs: Info-ZIP unzip tests and extracts what our
// encoder writes, and our decoder reads what PKZIP 1.1 wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "command.h"
#include "embedded/explode.h"
#include "implode/implode.h"
#include "test_data.h"
#include "test_dir.h"
#include "zip_file.h"

namespace fs = std::filesystem;

namespace {

TEST(Peers, UnzipExtractsOurStreamsByteForByte) {
  const fs::path dir = FreshTestDir("implode-peers");
  for (const TestInput& input : TestInputs()) {
    for (uint16_t flags : {0, 2, 4, 6}) {
      const fs::path zip = dir / "item.zip";
      WriteImplodedZip(zip, "ITEM.BIN", Implode(input.bytes, flags), input.bytes);
      int tested = -1;
      RunCommand("unzip -tqq '" + zip.string() + "' 2>&1", &tested);
      EXPECT_EQ(tested, 0) << input.name << " flags " << flags;
      int extracted = -1;
      const std::string out = RunCommand("unzip -p '" + zip.string() + "'", &extracted);
      EXPECT_EQ(extracted, 0) << input.name << " flags " << flags;
      EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), input.bytes)
          << input.name << " flags " << flags;
    }
  }
  fs::remove_all(dir);
}

// These streams end by their stored size; under our end test they decode to
// exactly that size too, with no byte more or less.
TEST(Peers, OurDecoderReadsWhatPkzip11Wrote) {
  const char* source = std::getenv("VOK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const struct {
    const char* file;
    uint16_t flags;
    uint32_t compressed;
    uint32_t stored;
  } cases[] = {{"pkzip11-4k-2trees.zip", 0, 555, 818}, {"pkzip11-8k-3trees.zip", 6, 4131, 11560}};
  for (const auto& c : cases) {
    const ZipMember member = ReadFirstMember(fs::path(source) / "tests/embedded/data" / c.file);
    ASSERT_EQ(member.item[0] | member.item[1] << 8, c.flags);
    ASSERT_EQ(member.item.size() - 2, c.compressed);
    ASSERT_EQ(member.stored_size, c.stored);
    std::vector<uint8_t> out(65535, 0);
    out.resize(Explode(member.item.data() + 2, out.data(), uint16_t(out.size()),
                       uint16_t(member.item.size() - 2)));
    EXPECT_EQ(out.size(), c.stored) << c.file;
    EXPECT_EQ(Crc32(out), member.crc) << c.file;
  }
}

}  // namespace
