#pragma once
// A whole file read at once, for the hosts, the tools, the tests and the
// benchmarks: its bytes into `bytes` (a std::string or a std::vector of
// bytes). False, with `bytes` empty, when it cannot be read (missing,
// unreadable, a folder) or holds more than max_bytes (then *too_long is set,
// when given; an endless device such as /dev/zero is read only that far).
// A path that comes as text (the command line, a script) is UTF-8: make it
// with pc::PathFromUtf8, or Windows reads it byte by byte.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>

namespace host {

template <typename Bytes>
bool ReadFile(const std::filesystem::path& path, Bytes& bytes,
              size_t max_bytes = std::numeric_limits<size_t>::max() - 1, bool* too_long = nullptr) {
  bytes.clear();
  if (too_long) *too_long = false;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char chunk[65536];
  while (in && bytes.size() <= max_bytes) {
    in.read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  }
  const bool over = bytes.size() > max_bytes;
  if (in.bad() || over) {
    if (too_long) *too_long = over;
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace host
