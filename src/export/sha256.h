#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as lower-case hex: the checksums of
// the archive's manifest.
#include <string>
#include <string_view>

namespace archive {

std::string Sha256Hex(std::string_view bytes);

}  // namespace archive
