/*
 * Builds a WAV file as one string in memory: Bytes puts the header, the optional tags and the
 * samples in file order, with each size worked out before the data it covers. WriteWav8 and
 * WriteWav16 hand that string to WriteOutput and return its result, while Wav16Bytes gives the
 * string to the caller.
 */
#include "host/wav.h"

#include "host/output_file.h"

namespace host {
namespace {

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(uint8_t(v >> (8 * i)));
}
void Put16(std::string& out, uint16_t v) {
  out += char(uint8_t(v));
  out += char(uint8_t(v >> 8));
}

// The INFO chunk: each text with its terminating zero, padded to even length.
std::string InfoChunk(const std::vector<WavTag>& tags) {
  if (tags.empty()) return {};
  std::string body = "INFO";
  for (const WavTag& tag : tags) {
    // The size counts the terminating zero but not the padding: "ab" has size 3 and takes up four
    // bytes.
    const uint32_t size = uint32_t(tag.text.size() + 1);
    body += tag.id.substr(0, 4);
    Put32(body, size);
    body += tag.text;
    body += '\0';
    if (size & 1) body += '\0';
  }
  std::string chunk = "LIST";
  Put32(chunk, uint32_t(body.size()));
  return chunk + body;
}

std::string Bytes(uint32_t rate_hz, int bits, const void* data, uint32_t bytes,
                  const std::vector<WavTag>& tags) {
  const uint16_t block = uint16_t(bits / 8);
  const std::string info = InfoChunk(tags);
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk and
  // 8 for the data chunk's header make the 36.
  Put32(out, uint32_t(36 + info.size() + bytes));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, rate_hz);
  Put32(out, rate_hz * block);
  Put16(out, block);
  Put16(out, uint16_t(bits));
  out += info;
  out += "data";
  Put32(out, bytes);
  out.append(static_cast<const char*>(data), bytes);
  return out;
}

}  // namespace

bool WriteWav8(const std::string& path, uint32_t rate_hz, const std::vector<uint8_t>& samples,
               std::string& error) {
  return WriteOutput(path, {Bytes(rate_hz, 8, samples.data(), uint32_t(samples.size()), {})},
                     error);
}

bool WriteWav16(const std::string& path, uint32_t rate_hz, const std::vector<int16_t>& samples,
                std::string& error) {
  return WriteOutput(path, {Wav16Bytes(rate_hz, samples, {})}, error);
}

std::string Wav16Bytes(uint32_t rate_hz, const std::vector<int16_t>& samples,
                       const std::vector<WavTag>& tags) {
  return Bytes(rate_hz, 16, samples.data(), uint32_t(samples.size() * 2), tags);
}

}  // namespace host
