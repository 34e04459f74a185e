#pragma once
// The five compressed items carried in the program, made at build time by
// our encoder from the files. Each is a flags word followed by the
// compressed bytes (embedded/explode.h) and decodes to exactly output_size
// bytes; the build checks that. Both counts are 16 bits: an item holds at
// most kMaxItemBytes, which limits the files (the module is carried
// as two items, the index and the text file as one each).
#include <cstdint>

inline constexpr int kMaxItemBytes = 65535;

struct EmbeddedItem {
  const uint8_t* bytes;  // the flags word, then compressed_size bytes
  uint16_t compressed_size;
  uint16_t output_size;
};

extern const EmbeddedItem MusicBlob1;         // flags 0, "vok.snd"'s first size/2 bytes
extern const EmbeddedItem MusicBlob2;         // flags 0, "vok.snd"'s other bytes
extern const EmbeddedItem IndexBlob;          // flags 0, "vokissue.idx", 403 bytes a review
extern const EmbeddedItem TextBlob;           // flags 6, "vokissue.txt", 60 bytes a line
extern const EmbeddedItem AdvertPictureBlob;  // flags 0, the picture, 63680 bytes
