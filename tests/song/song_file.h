// The committed module, read for the song tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/read_file.h"

inline std::string SongPath() {
  // Without VOK_SOURCE_DIR the path is relative to the current directory, so the tests then have
  // to run from the source root.
  const char* source = std::getenv("VOK_SOURCE_DIR");
  return std::string(source ? source : ".") + "/assets/music/vok.mod";
}

inline std::vector<uint8_t> ReadSong() {
  std::vector<uint8_t> bytes;
  host::ReadFile(SongPath(), bytes);
  return bytes;
}
