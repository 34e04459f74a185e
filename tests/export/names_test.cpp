// The archive's small pieces: checksums, file names, readable colours and
// the kind of target.
#include "export/names.h"

#include <gtest/gtest.h>

#include <string>

#include "export/html.h"
#include "export/sha256.h"
#include "export/store.h"

namespace {

// The inputs sit on SHA-256's padding edges. Padding adds one marker byte and an 8-byte length to
// fill 64-byte blocks, so empty input is a block of padding alone, and 55 bytes is the most that
// fits in one block. A million bytes is exactly 15625 blocks, which leaves the padding a block of
// its own.
TEST(Sha256, KnownDigests) {
  const struct {
    std::string input;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first padding block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The size names the failing case, since one input is too long to print.
  for (const auto& c : cases) EXPECT_EQ(archive::Sha256Hex(c.input), c.hex) << c.input.size();
}

// A run of other characters, bytes outside ASCII included, becomes one hyphen, and none stays at
// either end. The long title is cut at 40 characters, even inside a word.
TEST(Slug, KeepsLettersAndDigitsOnly) {
  const struct {
    const char* title;
    const char* slug;
  } cases[] = {
      {"Tunnel Fury", "tunnel-fury"},
      {"Mars: The Red Frontier", "mars-the-red-frontier"},
      {"Blood & Brass", "blood-brass"},
      {"../../etc/passwd", "etc-passwd"},
      {"  Redline Rally '94  ", "redline-rally-94"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x96\x88", "t"},
      {"", "untitled"},
      {"/// ...", "untitled"},
      {"A very long title that goes on and on past forty characters",
       "a-very-long-title-that-goes-on-and-on-pa"},
  };
  for (const auto& c : cases) EXPECT_EQ(archive::Slug(c.title), c.slug) << c.title;
}

TEST(NameBook, GivesEachNameOnce) {
  // One book serves all four calls, because each result depends on the names taken before it.
  archive::NameBook book;
  EXPECT_EQ(book.Take("menu-09-other", ".html"), "menu-09-other.html");
  EXPECT_EQ(book.Take("menu-09-other", ".html"), "menu-09-other-2.html");
  EXPECT_EQ(book.Take("menu-09-other", ".html"), "menu-09-other-3.html");
  // The extension is part of what must be unique, so this name is still free after three .html
  // ones.
  EXPECT_EQ(book.Take("menu-09-other", ".png"), "menu-09-other.png");
}

TEST(Contrast, PageColoursAreMadeReadableOnBlack) {
  using Rgb = std::array<uint8_t, 3>;
  const Rgb black = {0, 0, 0};
  // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21.
  EXPECT_NEAR(archive::ContrastRatio({255, 255, 255}, black), 21.0, 0.01);
  const struct {
    Rgb colour;
    bool kept;  // already 4.5:1 or more
  } cases[] = {
      {{255, 255, 255}, true}, {{170, 170, 170}, true}, {{85, 255, 85}, true},
      {{0, 0, 170}, false},    {{85, 85, 85}, false},   {{0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    const Rgb made = archive::ReadableOnBlack(c.colour);
    EXPECT_GE(archive::ContrastRatio(made, black), 4.5);
    // Checked both ways: a colour that passes comes back unchanged. Grey 85 reaches only about
    // 2.8:1, so it must change.
    EXPECT_EQ(made == c.colour, c.kept);
    // Lighter toward white, never darker: the hue stays.
    for (int i = 0; i < 3; ++i) EXPECT_GE(made[i], c.colour[i]);
  }
}

// Case does not matter, but the path must end in the extension: a bare "zip" has none, and
// "a.zip.d/" ends in another.
TEST(Target, ZipByItsExtension) {
  const struct {
    const char* target;
    archive::TargetKind kind;
  } cases[] = {
      {"vok.zip", archive::TargetKind::kZip},     {"out/VOK6.ZIP", archive::TargetKind::kZip},
      {"archive", archive::TargetKind::kFolder},  {"zip", archive::TargetKind::kFolder},
      {"a.zip.d/", archive::TargetKind::kFolder}, {".", archive::TargetKind::kFolder},
  };
  for (const auto& c : cases) EXPECT_EQ(archive::KindOfTarget(c.target), c.kind) << c.target;
}

// The ZIP's top folder is its own name, where that can stand as a folder.
TEST(Target, ZipFolderIsTheZipsName) {
  // Spaces and dots may stand inside the name. What remains without ".zip" must not start with a
  // dot or end in a dot or space: "dots...zip" leaves "dots..".
  const struct {
    const char* zip;
    const char* folder;  // empty: the default
  } cases[] = {
      {"vok-1.2.0-archive.zip", "vok-1.2.0-archive"},
      {"VOK6.ZIP", "VOK6"},
      {"my archive.zip", "my archive"},
      {".zip", ""},
      {".hidden.zip", ""},
      {"f\xc3\xbcr.zip", ""},
      {"tab\there.zip", ""},
      {"what?.zip", ""},
      {"back\\slash.zip", ""},
      {"trailing .zip", ""},
      {"dots...zip", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(archive::ZipFolderName(c.zip), c.folder) << c.zip;
}

}  // namespace
