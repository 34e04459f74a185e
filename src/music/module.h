#pragma once
// The loaded music module: 31 sample records, the order table with the song
// length, and one 1024-byte buffer per pattern, read from a four-channel
// tracker file with 31 or 15 instruments (big-endian numbers; "M." or "FL"
// at offset 1080 selects the 31-instrument layout, anything else the
// 15-instrument one). All buffers come from the DOS heap and stay there,
// unchanged by the playback, until ReleaseModule.
//
// The loader reads exactly the layout's 31 or 15 sample headers; the bytes
// after them are the song length and the order table, never a further
// header.
//
// Malformed files never take the loader or the player outside these tables
// and buffers: a file shorter than its header says gives zero bytes where
// the reads came up short; a sample of 32768 words or more keeps its first
// 65534 bytes (the file position still moves past all of it); a loop whose
// start does not lie before its cut end does not loop; pattern numbers of
// 128 or more have no buffer (the sequencer plays an empty pattern for
// them); SongLength is kept as read and the sequencer stays within the 128
// positions.
#include <cstdint>
#include <string_view>

inline constexpr int kSampleCount = 31;     // SampleTable[1..31]
inline constexpr int kSongPositions = 128;  // OrderTable[1..128]
inline constexpr int kPatternSlots = 128;   // PatternBuffers[0..127]
inline constexpr uint16_t kPatternBytes = 1024;
inline constexpr uint16_t kHeaderBytes = 4096;
inline constexpr uint16_t kMaxSampleBytes = 65534;

struct SampleRecord {
  uint16_t end = 0;         // one past the last byte: the length in bytes
  uint16_t volume = 0;      // 0..64
  uint16_t loop_start = 0;  // where a loop resumes; 0 = no loop
  uint16_t loop_end = 0;    // one past the loop's last byte (= end without a loop)
  int8_t* data = nullptr;   // none for an empty sample
};

extern SampleRecord SampleTable[kSampleCount + 1];
extern uint8_t OrderTable[kSongPositions + 1];
extern uint8_t SongLength;
extern uint8_t* PatternBuffers[kPatternSlots];
extern uint8_t* HeaderBuffer;  // the file's first 4096 bytes

// 0 loaded (file closed, tables filled), 1 the file cannot be opened, 2 not
// enough memory (every buffer obtained is given back, the file is closed).
uint8_t LoadModule(std::string_view file_name);

// Gives back the pattern buffers (127 down to 0), the sample buffers (31
// down to 1) and the header buffer; slots without a buffer are skipped.
void ReleaseModule();
