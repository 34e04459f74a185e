#include "host/quoted.h"

#include <cstdio>

namespace host {

std::string Quoted(std::string_view text) {
  constexpr size_t kShownBytes = 40;
  std::string shown = "'";
  for (size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  if (text.size() > kShownBytes) shown += "...";
  return shown + "'";
}

}  // namespace host
