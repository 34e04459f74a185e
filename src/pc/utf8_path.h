#pragma once
// Paths as the program's text holds them, UTF-8, to and from the host
// system's own (std::filesystem). On Linux the bytes pass as they are; on
// Windows they become UTF-16 at this seam, where a path made from a narrow
// string would be converted byte by byte (utf8_path_posix.cpp,
// utf8_path_windows.cpp; CMake chooses). Neither throws: on Windows a byte
// that is not UTF-8, or a lone surrogate, becomes U+FFFD.
#include <filesystem>
#include <string>
#include <string_view>

namespace pc {

std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace pc
