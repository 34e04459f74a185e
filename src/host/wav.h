#pragma once
// WAV files: mono, 8-bit unsigned or 16-bit signed PCM. False with the
// reason in `error` when the file cannot be written, and then no partial file
// is left (output_file.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

bool WriteWav8(const std::string& path, uint32_t rate_hz, const std::vector<uint8_t>& samples,
               std::string& error);
bool WriteWav16(const std::string& path, uint32_t rate_hz, const std::vector<int16_t>& samples,
                std::string& error);

// One entry of a LIST/INFO chunk: a four-letter id ("INAM" title, "IART"
// artist, "ICRD" date, "ICMT" comment, "ISFT" software) and its text.
struct WavTag {
  std::string_view id;
  std::string text;
};

// A whole 16-bit WAV file in memory, with a LIST/INFO chunk of tags between
// the format and the samples when there are any.
std::string Wav16Bytes(uint32_t rate_hz, const std::vector<int16_t>& samples,
                       const std::vector<WavTag>& tags);

}  // namespace host
