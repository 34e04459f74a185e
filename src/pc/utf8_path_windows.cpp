/*
 * Converts paths between UTF-8 and UTF-16, calling Win32 twice each way: once to measure, once to
 * fill a string of that size.
 */
#include <windows.h>

#include "pc/utf8_path.h"

namespace pc {

std::filesystem::path PathFromUtf8(std::string_view text) {
  // For empty text the call returns 0, so the path comes out empty.
  std::wstring wide(
      size_t(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
  return std::filesystem::path(wide);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  // The size is in bytes, without a terminator: U+00E9, one wide unit, needs two.
  std::string text(size_t(WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                              nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), int(text.size()),
                      nullptr, nullptr);
  return text;
}

}  // namespace pc
