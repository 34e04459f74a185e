#pragma once
// The smallest ZIP file around one Imploded member, for handing our items to
// Info-ZIP unzip, and the reading of a member that another program wrote.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

uint32_t Crc32(const std::vector<uint8_t>& bytes);

// One member, method 6, its general-purpose flags the item's flags word;
// item is the flags word followed by the compressed bytes.
void WriteImplodedZip(const std::filesystem::path& zip, const std::string& member,
                      const std::vector<uint8_t>& item, const std::vector<uint8_t>& original);

// The first member of a ZIP file as an item (its general-purpose flags as
// the flags word, then its compressed bytes), with its stored size and CRC.
struct ZipMember {
  std::vector<uint8_t> item;
  uint32_t stored_size = 0;
  uint32_t crc = 0;
};
ZipMember ReadFirstMember(const std::filesystem::path& zip);
