#pragma once
// Paths as the program's text holds them, UTF-8, to and from the host
// system's own (std::filesystem). On Linux the bytes pass as they are; on
// Windows they become UTF-16, where a path made from a narrow string would
// be converted byte by byte.
#include <filesystem>
#include <string>
#include <string_view>

namespace pc {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace pc
