#pragma once
// WAV files: mono, 8-bit unsigned or 16-bit signed PCM. False with the
// reason in `error` when the file cannot be written, and then no partial file
// is left (output_file.h).
#include <cstdint>
#include <string>
#include <vector>

namespace host {

bool WriteWav8(const std::string& path, uint32_t rate_hz, const std::vector<uint8_t>& samples,
               std::string& error);
bool WriteWav16(const std::string& path, uint32_t rate_hz, const std::vector<int16_t>& samples,
                std::string& error);

}  // namespace host
