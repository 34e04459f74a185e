#pragma once
// The archive's lists of itself: manifest.json (what wrote it, the music's
// filter, and every file with its page code or menu, title, size, SHA-256
// and MIME type) and SHA256SUMS (as sha256sum -c reads them).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/music.h"

namespace archive {

// What a file of the archive belongs to, for the manifest.
struct Owner {
  enum class Kind : uint8_t { kNone, kPage, kMenu };
  Kind kind = Kind::kNone;
  int number = 0;
};

struct Entry {
  std::string path;  // relative to the archive, with "/"
  std::string bytes;
  std::string title;
  Owner owner;
};

// Text as a JSON string, quotes included ("<" escaped too, so that it can
// stand inside a page's script element).
std::string Json(std::string_view text);

// manifest.json of entries (every file but itself and SHA256SUMS, by path).
std::string Manifest(const std::vector<Entry>& entries, const Music& music);
// SHA256SUMS as sha256sum writes it, of entries (every file but itself).
std::string Sums(const std::vector<Entry>& entries);

}  // namespace archive
