#pragma once
// A whole file read at once, for the hosts, the tools, the tests and the
// benchmarks: its bytes into `bytes` (a std::string or a std::vector of
// bytes). False, with `bytes` empty, when it cannot be read (missing,
// unreadable, a folder).
#include <filesystem>
#include <fstream>
#include <iterator>

namespace host {

template <typename Bytes>
bool ReadFile(const std::filesystem::path& path, Bytes& bytes) {
  bytes.clear();
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace host
