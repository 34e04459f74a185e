// Any bytes as an issue's manifest: the reader accepts them or reports
// where they are wrong, and what it accepts keeps the engine's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  manifest::Manifest m;
  std::vector<manifest::Diagnostic> problems;
  const bool good = manifest::ReadManifest("fuzz.txt", text, m, problems);
  if (good != problems.empty()) std::abort();
  for (const manifest::Diagnostic& d : problems) {
    if (d.line < 0 || d.column < 0 || d.message.empty()) std::abort();
  }
  if (good) {
    if (m.groups.size() < 2 || m.groups.size() > size_t(manifest::kMaxGroups) + 1) std::abort();
    if (m.types.size() < 2 || m.types.size() > size_t(manifest::kMaxTypes) + 1) std::abort();
    for (const manifest::ItemEntry& item : m.items) {
      if (item.text.empty() || item.text.size() > size_t(manifest::kMaxItemText)) std::abort();
    }
    if (manifest::ManifestHeader(m, "fuzz.txt").empty()) std::abort();
  }
  return 0;
}
