#include "host/wav.h"

#include <cstring>

#include "host/output_file.h"

namespace host {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + std::strlen(tag));
}

bool Write(const std::string& path, uint32_t rate_hz, int bits, const void* data, uint32_t bytes,
           std::string& error) {
  const uint16_t block = uint16_t(bits / 8);
  std::vector<uint8_t> file;  // the header
  PutTag(file, "RIFF");
  Put32(file, 36 + bytes);
  PutTag(file, "WAVEfmt ");
  Put32(file, 16);
  Put16(file, 1);
  Put16(file, 1);
  Put32(file, rate_hz);
  Put32(file, rate_hz * block);
  Put16(file, block);
  Put16(file, uint16_t(bits));
  PutTag(file, "data");
  Put32(file, bytes);
  return WriteOutput(path,
                     {std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                      std::string_view(static_cast<const char*>(data), bytes)},
                     error);
}

}  // namespace

bool WriteWav8(const std::string& path, uint32_t rate_hz, const std::vector<uint8_t>& samples,
               std::string& error) {
  return Write(path, rate_hz, 8, samples.data(), uint32_t(samples.size()), error);
}

bool WriteWav16(const std::string& path, uint32_t rate_hz, const std::vector<int16_t>& samples,
                std::string& error) {
  return Write(path, rate_hz, 16, samples.data(), uint32_t(samples.size() * 2), error);
}

}  // namespace host
