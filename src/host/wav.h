#pragma once
// WAV files: mono, 8-bit unsigned or 16-bit signed PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

bool WriteWav8(const std::string& path, uint32_t rate_hz, const std::vector<uint8_t>& samples);
bool WriteWav16(const std::string& path, uint32_t rate_hz, const std::vector<int16_t>& samples);

}  // namespace host
