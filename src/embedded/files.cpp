#include "embedded/files.h"

#include <string>

#include "embedded/explode.h"
#include "pc/dos.h"

namespace {

constexpr std::string_view kIndexName = "vokissue.idx";
constexpr std::string_view kTextName = "vokissue.txt";

// Tests a DOS result at once: a failure hands the buffer back to the heap
// and stops the program with the DOS error code.
void CheckStep(uint16_t code, void* buffer, uint32_t size,
               pc::CodeSite where = pc::CodeSite::Here()) {
  if (code == 0) return;
  pc::FreeMem(buffer, size);
  pc::RunError(code, where);
}

}  // namespace

void ExtractFiles() {
  WriteEmbeddedFile(MusicBlob1, kModuleName, WriteMode::create);
  WriteEmbeddedFile(MusicBlob2, kModuleName, WriteMode::append);
  WriteEmbeddedFile(IndexBlob, kIndexName, WriteMode::create);
  WriteEmbeddedFile(TextBlob, kTextName, WriteMode::create);
}

void WriteEmbeddedFile(const EmbeddedItem& item, std::string_view name, WriteMode mode) {
  const uint16_t size = item.output_size;
  uint8_t* buffer = static_cast<uint8_t*>(pc::GetMem(size));
  Explode(item.bytes + 2, buffer, size, item.compressed_size);
  pc::DosFile file;
  if (mode == WriteMode::create) {
    CheckStep(pc::FileCreate(file, name, 1), buffer, size);
  } else {
    CheckStep(pc::FileOpen(file, name, 1), buffer, size);
    int32_t end = 0;
    CheckStep(pc::FileSize(file, end), buffer, size);
    CheckStep(pc::FileSeek(file, end), buffer, size);
  }
  CheckStep(pc::FileWrite(file, buffer, size), buffer, size);
  CheckStep(pc::FileClose(file), buffer, size);
  pc::FreeMem(buffer, size);
}

void RemoveFiles() {
  for (std::string_view name : {kModuleName, kIndexName, kTextName}) {
    pc::IoCheck(pc::FileErase(name));
  }
}

uint16_t RemoveFilesOnQuit() {
  struct Names {
    std::string text;
    int count = 0;
  } gone, refused;
  uint16_t failure = 0;
  for (std::string_view name : {kModuleName, kIndexName, kTextName}) {
    const uint16_t code = pc::FileErase(name);
    if (code == 0) continue;
    if (code != 2 && failure == 0) failure = code;
    Names& names = code == 2 ? gone : refused;
    names.text += (names.count++ ? ", " : "") + std::string(name);
  }
  if (gone.count) {
    pc::WriteStdErrLine("vok: " + gone.text + (gone.count == 1 ? " was" : " were") +
                        " already gone");
  }
  if (refused.count) {
    pc::WriteStdErrLine("vok: cannot delete " + refused.text + " (DOS error " +
                        std::to_string(failure) + ")");
  }
  return failure;
}

void DecodeAdvertPicture(uint8_t* destination) {
  Explode(AdvertPictureBlob.bytes + 2, destination, AdvertPictureBlob.output_size,
          AdvertPictureBlob.compressed_size);
}
