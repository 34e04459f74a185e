#include "embedded/files.h"

#include "embedded/explode.h"
#include "pc/dos.h"

namespace {

constexpr std::string_view kModuleName = "vok.snd";
constexpr std::string_view kIndexName = "vokissue.idx";
constexpr std::string_view kTextName = "vokissue.txt";

}  // namespace

void ExtractFiles() {
  WriteEmbeddedFile(MusicBlob1, kModuleName, WriteMode::create);
  WriteEmbeddedFile(MusicBlob2, kModuleName, WriteMode::append);
  WriteEmbeddedFile(IndexBlob, kIndexName, WriteMode::create);
  WriteEmbeddedFile(TextBlob, kTextName, WriteMode::create);
}

void WriteEmbeddedFile(const EmbeddedItem& item, std::string_view name, WriteMode mode) {
  uint8_t* buffer = static_cast<uint8_t*>(pc::GetMem(item.output_size));
  Explode(item.bytes + 2, buffer, item.output_size, item.compressed_size);
  pc::DosFile file;
  if (mode == WriteMode::create) {
    pc::IoCheck(pc::FileCreate(file, name, 1));
  } else {
    pc::IoCheck(pc::FileOpen(file, name, 1));
    int32_t size = 0;
    pc::IoCheck(pc::FileSize(file, size));
    pc::IoCheck(pc::FileSeek(file, size));
  }
  pc::IoCheck(pc::FileWrite(file, buffer, item.output_size));
  pc::IoCheck(pc::FileClose(file));
  pc::FreeMem(buffer, item.output_size);
}

void RemoveFiles() {
  for (std::string_view name : {kModuleName, kIndexName, kTextName}) {
    pc::IoCheck(pc::FileErase(name));
  }
}

void DecodeAdvertPicture(uint8_t* destination) {
  Explode(AdvertPictureBlob.bytes + 2, destination, AdvertPictureBlob.output_size,
          AdvertPictureBlob.compressed_size);
}
