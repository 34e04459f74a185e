/*
 * Builds a ZIP archive in memory in one pass over the members. ZipBytes appends each member's
 * local header, name and data to one string and collects the matching central directory entries in
 * a second one. The directory and the end record go last, when the offsets and sizes they hold are
 * known. Deflate hands back an empty string when it fails, and the member is then stored as it is.
 */
#include "export/zip.h"

#include <zlib.h>

#include <cstdint>

namespace archive {
namespace {

constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr uint16_t kVersionNeeded = 20;  // 2.0: deflate and folders
// Made by Unix (3), 2.0, so that the external attributes carry rw-r--r--.
constexpr uint16_t kVersionMadeBy = 3 << 8 | 20;
// The upper 16 bits hold the Unix mode: regular file (0100000) with 0644 gives 0x81A4, so the
// field is 0x81A40000.
constexpr uint32_t kRegularFile644 = 0100644u << 16;

// Low byte first, as ZIP wants its numbers; bits above the lower 16 are dropped. Through Put32,
// 0x04034b50 comes out as the bytes 50 4B 03 04.
void Put16(std::string& out, uint32_t v) {
  out += char(uint8_t(v));
  out += char(uint8_t(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::string Deflate(std::string_view bytes) {
  z_stream z{};
  std::string out;
  // The negative window size asks zlib for a raw deflate stream, without the zlib header and
  // checksum, which is the form a ZIP member holds.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return out;
  // With room for the worst case, the single Z_FINISH call below can complete the stream; no loop
  // is needed.
  out.resize(deflateBound(&z, uLong(bytes.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(done ? z.total_out : 0);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string ZipBytes(std::string_view folder, const std::vector<ZipMember>& members) {
  // Year since 1980 in the top 7 bits, then 4 bits of month and 5 of day. March 2024 would give 44
  // << 9 | 3 << 5 | 1 = 0x5861.
  constexpr uint16_t kDosDate = (kZipYear - 1980) << 9 | kZipMonth << 5 | kZipDay;
  constexpr uint16_t kDosTime = 0;
  std::string zip, directory;
  for (const ZipMember& member : members) {
    const std::string name = std::string(folder) + "/" + member.path;
    const uint32_t crc = uint32_t(
        crc32(0, reinterpret_cast<const Bytef*>(member.bytes.data()), uInt(member.bytes.size())));
    const bool png = member.path.ends_with(".png");
    std::string packed = png ? std::string() : Deflate(member.bytes);
    // An empty result means a PNG or a failed deflate. An empty member is stored too, as its
    // deflated form is not smaller than 0 bytes.
    const bool deflated = !packed.empty() && packed.size() < member.bytes.size();
    // A view into packed or the member's own bytes, so packed has to live until the data is
    // appended.
    const std::string_view data = deflated ? std::string_view(packed) : member.bytes;
    // Taken before the local header is appended: the directory entry must point at that header.
    const uint32_t offset = uint32_t(zip.size());
    // What the local header and the central directory's entry share.
    std::string common;
    Put16(common, kVersionNeeded);
    Put16(common, 0);  // no flags: the names are ASCII
    Put16(common, deflated ? kDeflated : kStored);
    Put16(common, kDosTime);
    Put16(common, kDosDate);
    // The CRC is of the unpacked bytes, also when the data is deflated.
    Put32(common, crc);
    Put32(common, uint32_t(data.size()));
    Put32(common, uint32_t(member.bytes.size()));
    Put16(common, uint32_t(name.size()));
    Put16(common, 0);  // no extra field
    Put32(zip, 0x04034b50);
    zip += common + name;
    zip += data;
    Put32(directory, 0x02014b50);
    Put16(directory, kVersionMadeBy);
    directory += common;
    Put16(directory, 0);  // no comment
    Put16(directory, 0);  // disk 0
    Put16(directory, 0);  // internal attributes
    Put32(directory, kRegularFile644);
    Put32(directory, offset);
    directory += name;
  }
  const uint32_t directory_offset = uint32_t(zip.size());
  zip += directory;
  // The end record: two disk numbers, then the member count for this disk and for the whole
  // archive, which are equal in a one-disk file.
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, uint32_t(members.size()));
  Put16(zip, uint32_t(members.size()));
  Put32(zip, uint32_t(directory.size()));
  Put32(zip, directory_offset);
  Put16(zip, 0);  // no comment
  return zip;
}

}  // namespace archive
