// Keys as the hosts take them from outside: characters typed as text (the
// browser's code points), names of keys (the browser's named keys and the
// scripts), and the text screen's bytes shown as text. Every key found is a
// BIOS key the program can read: a code page 437 character typed is that
// character, a named key has a scan code.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/cp437.h"
#include "host/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t code_point = 0;
    std::memcpy(&code_point, data + i, 4);
    host::BiosKey key;
    if (!host::KeyForTyped(char32_t(code_point), key)) continue;
    uint8_t byte = 0;
    if (!host::Cp437ForUnicode(char32_t(code_point), byte) || key.ascii != byte || byte < 0x20) {
      __builtin_trap();
    }
    if (key.scan > 0x58) __builtin_trap();
  }
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  host::BiosKey key;
  if (host::KeyByName(name, key) && key.scan == 0) __builtin_trap();
  // The other way, as the hosts show the text screen: every byte is one
  // character, and each printable one types itself again.
  const std::string text = host::Cp437ToUtf8(name);
  if (text.size() < size || text.size() > 3 * size) __builtin_trap();
  for (const uint8_t byte : name) {
    uint8_t back = 0;
    if (byte >= 0x20 && byte != 0x7F &&
        (!host::Cp437ForUnicode(host::kCp437[byte], back) || back != byte)) {
      __builtin_trap();
    }
  }
  return 0;
}
