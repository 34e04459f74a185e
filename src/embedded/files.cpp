/*
 * Unpacks the compressed items carried in the program into data files and deletes those files
 * again. WriteEmbeddedFile decodes an item into a heap buffer and writes it out, marking in
 * DataFileWritten each data file it creates. RemoveWrittenFiles goes by these marks, while
 * RemoveFiles tries all the names. The advert picture skips the files and is decoded straight into
 * the caller's memory.
 */
#include "embedded/files.h"

#include <string>

#include "embedded/explode.h"
#include "pc/dos.h"

namespace {

// Tests a DOS result at once: a failure hands the buffer back to the heap
// and stops the program with the DOS error code.
void CheckStep(uint16_t code, void* buffer, uint32_t size,
               pc::CodeSite where = pc::CodeSite::Here()) {
  if (code == 0) return;
  pc::FreeMem(buffer, size);
  pc::RunError(code, where);
}

// The slot of a data file's name, -1 for another name.
int DataFileIndex(std::string_view name) {
  for (int n = 0; n < kDataFileCount; ++n) {
    if (DataFileNames[n] == name) return n;
  }
  return -1;
}

}  // namespace

// ExtractFiles picks names by position, and DataFileWritten uses the same slots, so the order must
// stay.
const std::string_view DataFileNames[kDataFileCount] = {kModuleName, "vokissue.idx",
                                                        "vokissue.txt"};
bool DataFileWritten[kDataFileCount];

void ExtractFiles() {
  WriteEmbeddedFile(MusicBlob1, DataFileNames[0], WriteMode::create);
  // Must follow the first half, since append puts these bytes at the end of the file.
  WriteEmbeddedFile(MusicBlob2, DataFileNames[0], WriteMode::append);
  WriteEmbeddedFile(IndexBlob, DataFileNames[1], WriteMode::create);
  WriteEmbeddedFile(TextBlob, DataFileNames[2], WriteMode::create);
}

void WriteEmbeddedFile(const EmbeddedItem& item, std::string_view name, WriteMode mode) {
  const uint16_t size = item.output_size;
  uint8_t* buffer = static_cast<uint8_t*>(pc::GetMem(size));
  // Skips the flags word, which Explode reads back from the two bytes before its source.
  Explode(item.bytes + 2, buffer, size, item.compressed_size);
  pc::DosFile file;
  if (mode == WriteMode::create) {
    CheckStep(pc::FileCreate(file, name, 1), buffer, size);
    // Marked before the data is written, so that a file left incomplete by a failed write still
    // counts as ours to delete.
    if (const int n = DataFileIndex(name); n >= 0) DataFileWritten[n] = true;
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
  for (int n = 0; n < kDataFileCount; ++n) {
    pc::IoCheck(pc::FileErase(DataFileNames[n]));
    DataFileWritten[n] = false;
  }
}

uint16_t RemoveWrittenFiles() {
  struct Names {
    std::string text;
    int count = 0;
  } gone, refused;
  uint16_t failure = 0;
  for (int n = 0; n < kDataFileCount; ++n) {
    if (!DataFileWritten[n]) continue;
    const std::string_view name = DataFileNames[n];
    const uint16_t code = pc::FileErase(name);
    // A refused file keeps its mark, so a later call tries it again.
    if (code == 0 || code == 2) DataFileWritten[n] = false;  // deleted, or gone already
    if (code == 0) continue;
    // Keeps the first real error; a missing file is reported but is no failure. Codes 0, 2, 5 for
    // the three files list the second as gone and the third as refused, and return 5.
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

// The destination needs room for the item's full output_size.
void DecodeAdvertPicture(uint8_t* destination) {
  Explode(AdvertPictureBlob.bytes + 2, destination, AdvertPictureBlob.output_size,
          AdvertPictureBlob.compressed_size);
}
