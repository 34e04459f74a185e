/*
 * Builds a one-member ZIP archive in memory and writes it out in one go, and turns the first
 * member of an archive back into an item. Both directions map the item's first two bytes to the
 * general-purpose flags field and the rest to the member's data. All numbers pass through small
 * helpers that store the low byte first. The CRC is taken over the uncompressed bytes, and files
 * that cannot be read or written end in a runtime_error.
 */
#include "zip_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/read_file.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The caller makes sure that at + 1 lies inside the vector; there is no check here.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
  return in[at] | in[at + 1] << 8;
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  return Get16(in, at) | Get16(in, at + 2) << 16;
}

}  // namespace

// The reflected CRC-32 that ZIP uses, one bit at a time and without a table. Empty input gives 0.
uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // 0u - (crc & 1) is all ones when the bit shifted out is 1 and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// item must hold at least its two flag bytes: they are read at once, and the compressed size is
// what remains after them.
void WriteImplodedZip(const std::filesystem::path& zip, const std::string& member,
                      const std::vector<uint8_t>& item, const std::vector<uint8_t>& original) {
  const uint32_t flags = Get16(item, 0);
  const uint32_t compressed = uint32_t(item.size() - 2);
  const uint32_t crc = Crc32(original);
  // Version 1.0, method 6, time and date 12:00 on 06/01/94.
  auto common = [&](std::vector<uint8_t>& out) {
    // These 26 bytes stand in the same order in the local header and the directory entry, so one
    // lambda serves both and they cannot disagree.
    Put16(out, 10);
    Put16(out, flags);
    Put16(out, 6);
    Put16(out, 12 << 11);
    // The year counts from 1980 in the top seven bits, then four bits of month and five of day: 14
    // << 9 | 6 << 5 | 1 is 7361.
    Put16(out, (1994 - 1980) << 9 | 6 << 5 | 1);
    Put32(out, crc);
    Put32(out, compressed);
    Put32(out, uint32_t(original.size()));
    Put16(out, uint32_t(member.size()));
    Put16(out, 0);
  };
  std::vector<uint8_t> out;
  Put32(out, 0x04034b50);
  common(out);
  out.insert(out.end(), member.begin(), member.end());
  out.insert(out.end(), item.begin() + 2, item.end());
  // The directory's offset is the size so far: 30 bytes of header, the name and the data.
  const uint32_t directory = uint32_t(out.size());
  Put32(out, 0x02014b50);
  Put16(out, 10);  // made by
  common(out);
  Put16(out, 0);  // comment length
  Put16(out, 0);  // disk
  Put16(out, 0);  // internal attributes
  Put32(out, 0);  // external attributes
  Put32(out, 0);  // local header offset
  out.insert(out.end(), member.begin(), member.end());
  // Taken before the end record is appended, which must not count towards the directory's size.
  const uint32_t directory_size = uint32_t(out.size()) - directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, directory_size);
  Put32(out, directory);
  Put16(out, 0);
  std::ofstream file(zip, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // A stream that failed to open also fails here, so this one test covers both opening and
  // writing.
  if (!file) throw std::runtime_error("cannot write " + zip.string());
}

ZipMember ReadFirstMember(const std::filesystem::path& zip) {
  std::vector<uint8_t> in;
  // 30 bytes is the fixed part of a local header; the size test has to come before Get32 reads the
  // signature.
  if (!host::ReadFile(zip, in) || in.size() < 30 || Get32(in, 0) != 0x04034b50) {
    throw std::runtime_error("not a ZIP file: " + zip.string());
  }
  // The name and the extra field, with their lengths at 26 and 28, come before the data. For
  // "ITEM.BIN" and no extra field the data begins at 38.
  const size_t data = 30 + Get16(in, 26) + Get16(in, 28);
  const uint32_t compressed = Get32(in, 18);
  ZipMember member;
  // The flags word, then the stream, in one copy.
  member.item.resize(2 + size_t(compressed));
  member.item[0] = in[6];
  member.item[1] = in[7];
  std::copy(in.begin() + long(data), in.begin() + long(data + compressed), member.item.begin() + 2);
  member.stored_size = Get32(in, 22);
  member.crc = Get32(in, 14);
  return member;
}
