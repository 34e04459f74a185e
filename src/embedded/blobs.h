#pragma once
// The five compressed items carried in the program, made at build time by
// our encoder from the files. Each is a flags word followed by the
// compressed bytes (embedded/explode.h) and decodes to exactly output_size
// bytes; the build checks that.
#include <cstdint>

struct EmbeddedItem {
  const uint8_t* bytes;  // the flags word, then compressed_size bytes
  uint16_t compressed_size;
  uint16_t output_size;
};

extern const EmbeddedItem MusicBlob1;         // flags 0, "vok.snd" bytes 0..50183
extern const EmbeddedItem MusicBlob2;         // flags 0, "vok.snd" bytes 50184..100367
extern const EmbeddedItem IndexBlob;          // flags 0, "vokissue.idx", 4433 bytes
extern const EmbeddedItem TextBlob;           // flags 6, "vokissue.txt", 21120 bytes
extern const EmbeddedItem AdvertPictureBlob;  // flags 0, the picture, 63680 bytes
