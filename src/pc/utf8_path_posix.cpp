#include "pc/utf8_path.h"

namespace pc {

// Names are bytes here: UTF-8 as it is.
std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return path.native();
}

}  // namespace pc
