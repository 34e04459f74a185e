#pragma once
// The issue's files the embedded items are made from, as the build leaves
// them, and the items' decoded bytes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedded/blobs.h"
#include "embedded/explode.h"
#include "host/read_file.h"

inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  host::ReadFile(path, bytes);
  return bytes;
}

// name: "vok.mod" from the sources, the others from the build.
inline std::vector<uint8_t> IssueFile(const std::string& name) {
  const char* source = std::getenv("VOK_SOURCE_DIR");
  const char* binary = std::getenv("VOK_BINARY_DIR");
  if (source == nullptr || binary == nullptr) return {};
  return ReadWholeFile(name == "vok.mod" ? std::filesystem::path(source) / "assets/music" / name
                                         : std::filesystem::path(binary) / "assets" / name);
}

inline std::vector<uint8_t> Decoded(const EmbeddedItem& item) {
  std::vector<uint8_t> out(item.output_size, 0);
  Explode(item.bytes + 2, out.data(), item.output_size, item.compressed_size);
  return out;
}

inline std::vector<uint8_t> Bytes(const std::vector<uint8_t>& from, size_t offset, size_t size) {
  return std::vector<uint8_t>(from.begin() + long(offset), from.begin() + long(offset + size));
}
