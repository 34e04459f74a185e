#include "host/wav.h"

#include <cstdio>

namespace host {
namespace {

void Put32(FILE* f, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(FILE* f, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

bool Write(const std::string& path, uint32_t rate_hz, int bits, const void* data, uint32_t bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint16_t block = uint16_t(bits / 8);
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, rate_hz);
  Put32(f, rate_hz * block);
  Put16(f, block);
  Put16(f, uint16_t(bits));
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  std::fwrite(data, 1, bytes, f);
  return std::fclose(f) == 0;
}

}  // namespace

bool WriteWav8(const std::string& path, uint32_t rate_hz, const std::vector<uint8_t>& samples) {
  return Write(path, rate_hz, 8, samples.data(), uint32_t(samples.size()));
}

bool WriteWav16(const std::string& path, uint32_t rate_hz, const std::vector<int16_t>& samples) {
  return Write(path, rate_hz, 16, samples.data(), uint32_t(samples.size() * 2));
}

}  // namespace host
