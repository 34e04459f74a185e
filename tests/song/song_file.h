// The committed module, read for the song tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string SongPath() {
  const char* source = std::getenv("VOK_SOURCE_DIR");
  return std::string(source ? source : ".") + "/assets/music/vok.mod";
}

inline std::vector<uint8_t> ReadSong() {
  std::ifstream in(SongPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
