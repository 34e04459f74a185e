// The five embedded items as ZIP members: Info-ZIP unzip tests them and
// extracts exactly the issue's files from them.
#include <gtest/gtest.h>

#include <filesystem>

#include "command.h"
#include "issue_files.h"
#include "test_dir.h"
#include "zip_file.h"

namespace fs = std::filesystem;

namespace {

TEST(EmbeddedItems, UnzipExtractsTheIssuesFiles) {
  const std::vector<uint8_t> module = IssueFile("vok.mod");
  // IssueFile gives an empty vector when the environment is not set; stopping here keeps the two
  // slices below within the module.
  ASSERT_EQ(module.size(), 100368u);
  const struct {
    const char* name;
    const EmbeddedItem& item;
    uint16_t flags;
    std::vector<uint8_t> original;
  } cases[] = {
      {"MusicBlob1", MusicBlob1, 0, Bytes(module, 0, 50184)},
      {"MusicBlob2", MusicBlob2, 0, Bytes(module, 50184, 50184)},
      {"IndexBlob", IndexBlob, 0, IssueFile("vokissue.idx")},
      {"TextBlob", TextBlob, 6, IssueFile("vokissue.txt")},
      {"AdvertPictureBlob", AdvertPictureBlob, 0, IssueFile("advert_picture.bin")},
  };
  const fs::path dir = FreshTestDir("embedded-items");
  for (const auto& c : cases) {
    // compressed_size leaves out the two bytes of the flags word, so they are added to take the
    // whole item.
    const std::vector<uint8_t> item(c.item.bytes, c.item.bytes + 2 + c.item.compressed_size);
    // The flags word is stored low byte first: 6 is the bytes 06 00.
    EXPECT_EQ(item[0] | item[1] << 8, c.flags) << c.name;
    EXPECT_EQ(c.item.output_size, c.original.size()) << c.name;
    EXPECT_EQ(Decoded(c.item), c.original) << c.name;
    const fs::path zip = dir / (std::string(c.name) + ".zip");
    // The CRC and size in the archive come from the original file, not from our decoder, so
    // unzip's test checks the item against the issue's file independently.
    WriteImplodedZip(zip, "ITEM.BIN", item, c.original);
    // Starting at -1 means that an exit status never filled in cannot pass for success.
    int tested = -1;
    RunCommand("unzip -tqq '" + zip.string() + "' 2>&1", &tested);
    EXPECT_EQ(tested, 0) << c.name;
    int extracted = -1;
    // Without the redirection used above, error messages stay out of the bytes compared with the
    // original.
    const std::string out = RunCommand("unzip -p '" + zip.string() + "'", &extracted);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), c.original) << c.name;
    EXPECT_EQ(extracted, 0) << c.name;
  }
  fs::remove_all(dir);
}

}  // namespace
