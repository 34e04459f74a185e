#include "music/module.h"

#include <algorithm>
#include <cstring>

#include "pc/dos.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
SampleRecord SampleTable[kSampleCount + 1];
uint8_t OrderTable[kSongPositions + 1] = {};
uint8_t SongLength = 0;
uint8_t* PatternBuffers[kPatternSlots] = {};
uint8_t* HeaderBuffer = nullptr;

namespace {

// The file's size plus this much must still be free before anything is read.
constexpr uint32_t kReserveBytes = 10240;
constexpr uint16_t kSignatureAt = 1080;
constexpr uint16_t kSampleHeadersAt = 20;
constexpr uint16_t kSampleHeaderBytes = 30;

struct Layout {
  int samples = 0;
  uint16_t song_length_at = 0;
  uint16_t order_at = 0;
  uint16_t patterns_at = 0;
};
constexpr Layout kLayout31{31, 950, 952, 1084};
constexpr Layout kLayout15{15, 470, 472, 600};

// One positioned block read into a buffer zeroed first, so that the bytes a
// short file does not deliver are 0 (a position past the end delivers none).
void ReadAt(pc::DosFile& file, uint32_t offset, void* buffer, uint16_t count) {
  std::memset(buffer, 0, count);
  if (pc::FileSeek(file, int32_t(offset)) != 0) return;
  uint16_t done = 0;
  pc::FileRead(file, buffer, count, &done);
}

uint16_t BigEndianWord(const uint8_t* bytes) {
  return uint16_t(bytes[0] << 8 | bytes[1]);
}

uint8_t OutOfMemory(pc::DosFile& file) {
  pc::FileClose(file);
  ReleaseModule();
  return 2;
}

// Fills the record of one sample header; returns false when the heap has no
// room for its data. position is the running sample data position.
bool LoadSample(pc::DosFile& file, const uint8_t* header, uint32_t& position,
                SampleRecord& sample) {
  const uint32_t length = 2u * BigEndianWord(header + 22);
  sample = SampleRecord{};
  if (length <= 4) {  // 2 words or less: empty, but its bytes are still skipped
    position += length;
    return true;
  }
  const uint16_t kept = uint16_t(std::min<uint32_t>(length, kMaxSampleBytes));
  if (kept >= pc::MaxAvail()) return false;
  sample.data = static_cast<int8_t*>(pc::GetMem(kept));
  ReadAt(file, position, sample.data, kept);
  position += length;

  sample.volume = std::min<uint16_t>(header[25], 64);
  const uint32_t repeat_start = 2u * BigEndianWord(header + 26);
  const uint32_t repeat_end =
      std::min<uint32_t>(repeat_start + 2u * BigEndianWord(header + 28), kept);
  // A repeat that starts at or past the end would resume outside the data:
  // it does not loop. A repeat of length 0 inside the sample is a loop of no
  // bytes, which holds the level at its start.
  if (repeat_end < 10 || repeat_start >= kept) {
    sample.loop_start = 0;
    sample.loop_end = kept;
  } else {
    sample.loop_start = uint16_t(std::max<uint32_t>(repeat_start, 1));  // 0 means no loop
    sample.loop_end = uint16_t(repeat_end);
  }
  sample.end = kept;
  return true;
}

}  // namespace

uint8_t LoadModule(std::string_view file_name) {
  if (pc::MaxAvail() < kHeaderBytes) return 2;
  HeaderBuffer = static_cast<uint8_t*>(pc::GetMem(kHeaderBytes));
  pc::DosFile file;
  if (pc::FileOpen(file, file_name, 1) != 0) {
    ReleaseModule();
    return 1;
  }
  int32_t file_size = 0;
  pc::FileSize(file, file_size);
  if (uint32_t(file_size) + kReserveBytes > pc::MaxAvail()) return OutOfMemory(file);

  uint8_t signature[2] = {};
  ReadAt(file, kSignatureAt, signature, 2);
  const bool has_31 =
      (signature[0] == 'M' && signature[1] == '.') || (signature[0] == 'F' && signature[1] == 'L');
  const Layout layout = has_31 ? kLayout31 : kLayout15;
  ReadAt(file, layout.song_length_at, &SongLength, 1);
  ReadAt(file, 0, HeaderBuffer, kHeaderBytes);

  const uint8_t* order = HeaderBuffer + layout.order_at;
  const uint32_t pattern_count = 1u + *std::max_element(order, order + kSongPositions);
  uint32_t position = layout.patterns_at + kPatternBytes * pattern_count;

  for (int s = 1; s <= kSampleCount; ++s) SampleTable[s] = SampleRecord{};
  for (int s = 1; s <= layout.samples; ++s) {
    const uint8_t* header = HeaderBuffer + kSampleHeadersAt + kSampleHeaderBytes * (s - 1);
    if (!LoadSample(file, header, position, SampleTable[s])) return OutOfMemory(file);
  }

  std::copy(order, order + kSongPositions, OrderTable + 1);

  const uint32_t slots = std::min<uint32_t>(pattern_count, kPatternSlots);
  for (uint32_t p = 0; p < slots; ++p) {
    if (pc::MaxAvail() <= kPatternBytes) return OutOfMemory(file);
    PatternBuffers[p] = static_cast<uint8_t*>(pc::GetMem(kPatternBytes));
    ReadAt(file, layout.patterns_at + kPatternBytes * p, PatternBuffers[p], kPatternBytes);
  }
  pc::FileClose(file);
  return 0;
}

void ReleaseModule() {
  for (int p = kPatternSlots - 1; p >= 0; --p) {
    if (PatternBuffers[p] == nullptr) continue;
    pc::FreeMem(PatternBuffers[p], kPatternBytes);
    PatternBuffers[p] = nullptr;
  }
  for (int s = kSampleCount; s >= 1; --s) {
    if (SampleTable[s].data != nullptr) pc::FreeMem(SampleTable[s].data, SampleTable[s].end);
    SampleTable[s] = SampleRecord{};
  }
  if (HeaderBuffer != nullptr) pc::FreeMem(HeaderBuffer, kHeaderBytes);
  HeaderBuffer = nullptr;
}
