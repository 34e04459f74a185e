// The committed song keeps the player's rules, is what the composer makes,
// and the check finds each kind of fault; so does the starter issues' song.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "module.h"
#include "song.h"
#include "song_file.h"
#include "starter_song.h"

namespace {

constexpr size_t kFirstNote = kHeaderSize_bytes;  // pattern 0, row 0, channel 1

TEST(SongRules, CommittedFileIsClean) {
  const std::vector<uint8_t> song = ReadSong();
  ASSERT_EQ(song.size(), size_t(kModuleSize_bytes)) << SongPath();
  EXPECT_EQ(CheckModule(song), std::vector<std::string>{});
}

TEST(SongRules, ComposerMakesTheCommittedFile) {
  // Comparing inside EXPECT_TRUE keeps the bytes out of the failure message, which gives the
  // command to run instead.
  EXPECT_TRUE(WriteModule(ComposeAfterglow()) == ReadSong())
      << "assets/music/vok.mod is stale: run ninja regenerate_music";
}

// What plays before the song starts over: how many rows of notes each
// channel has, the seconds at 50 ticks a second, and whether any cell jumps
// or breaks (the songs run straight to their end and start over).
struct Played {
  std::array<int, kChannelCount> notes{};
  double seconds = 0.0;
  bool jumps = false;
};

// Walks the orders from first to last and every row of each pattern. Jumps and breaks are noted
// but not followed, so the notes and seconds describe real playback only while jumps stays false.
Played Play(const Module& module) {
  Played played;
  // ProTracker's default of 6 ticks a row, which holds until a cell sets another speed. The speed
  // carries over from one pattern to the next.
  int speed = 6;
  for (uint8_t order : module.orders) {
    for (const auto& row : module.patterns[order].rows) {
      for (int channel = 0; channel < kChannelCount; ++channel) {
        const ModNote& note = row[size_t(channel)];
        if (note.period != 0) ++played.notes[size_t(channel)];
        if (note.effect == 0xF) speed = note.parameter;
        played.jumps = played.jumps || note.effect == 0xB || note.effect == 0xD;
      }
      // Added after all channels of the row are read, so a speed set in any channel already counts
      // for its own row. At speed 6 a row lasts 6 / 50 = 0.12 seconds.
      played.seconds += speed / 50.0;
    }
  }
  return played;
}

TEST(SongRules, EveryChannelPlaysAndTheSongRestartsAtTheTop) {
  const Module module = ComposeAfterglow();
  const Played played = Play(module);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EXPECT_GT(played.notes[size_t(channel)], 100) << "channel " << channel + 1;
  }
  EXPECT_FALSE(played.jumps);
  EXPECT_GE(played.seconds, 90.0);
  // The order table in the file has 128 entries.
  EXPECT_LE(module.orders.size(), 128u);
}

// The starter's song: its own short tune, within the rules and well below
// the largest module.
TEST(SongRules, TheStarterSongIsShortCleanAndItsOwn) {
  const std::vector<uint8_t> song = ComposeStarterSong();
  EXPECT_EQ(CheckModule(song), std::vector<std::string>{});
  EXPECT_GE(song.size(), 20000u);
  EXPECT_LE(song.size(), 60000u);
  EXPECT_NE(song, ReadSong());
  const Module module = StarterSong();
  // Ties the Module that Play measures below to the bytes that were checked above.
  EXPECT_TRUE(WriteModule(module) == song);
  const Played played = Play(module);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EXPECT_GT(played.notes[size_t(channel)], 50) << "channel " << channel + 1;
  }
  EXPECT_FALSE(played.jumps);
  EXPECT_GE(played.seconds, 30.0);
  EXPECT_LE(played.seconds, 60.0);
}

// One row of the fault table: damage edits a copy of the committed song in place, and expected is
// searched for in each problem reported. Other problems may be reported beside it.
struct Fault {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
  const char* expected;  // part of the problem's text
};

// Overwrites all four bytes of the first cell, period high byte first: 300 is 0x12C and gives
// 0x01, 0x2C. The upper halves of the first and third bytes hold the sample number, which stays 0
// for periods below 4096 and effects below 16.
void PutNote(std::vector<uint8_t>& song, uint16_t period, uint8_t effect, uint8_t parameter) {
  song[kFirstNote] = uint8_t(period >> 8);
  song[kFirstNote + 1] = uint8_t(period & 0xFF);
  song[kFirstNote + 2] = effect;  // no sample number
  song[kFirstNote + 3] = parameter;
}

// Offsets follow the MOD header: a 20-byte title, 31 sample headers of 30 bytes, the song length
// at 950, the orders from 952 and the signature at 1080. Within a sample header, 24 is the
// finetune, 25 the volume and 28 to 29 the repeat length. The "first word" entry counts on the
// committed song having 9 patterns, with sample 1 right after them.
const Fault kFaults[] = {
    {"a byte short", [](auto& s) { s.pop_back(); }, "the file at 100367"},
    {"too long for two items", [](auto& s) { s.resize(131071); },
     "size is 131071 bytes, at most 131070 (two embedded items of 65535)"},
    {"other signature",
     [](auto& s) {
       s[1082] = 'M';
       s[1083] = '!';
     },
     "signature"},
    {"song length 0", [](auto& s) { s[950] = 0; }, "song length 0"},
    {"order 128", [](auto& s) { s[952 + 127] = 128; }, "order entry 127 is 128"},
    {"finetune", [](auto& s) { s[20 + 24] = 3; }, "sample 1: finetune 3"},
    {"volume 65", [](auto& s) { s[20 + 25] = 65; }, "sample 1: volume 65"},
    {"one-shot repeat 0/0", [](auto& s) { s[20 + 29] = 0; }, "sample 1: one-shot repeat 0/0"},
    {"loop past the end", [](auto& s) { s[20 + 28] = 0x7F; }, "sample 1: loop"},
    {"first word", [](auto& s) { s[kHeaderSize_bytes + 9 * kPatternSize_bytes + 1] = 5; },
     "sample 1: first word"},
    {"odd period", [](auto& s) { PutNote(s, 300, 0, 0); }, "period 300"},
    {"period below B-3", [](auto& s) { PutNote(s, 108, 0, 0); }, "period 108"},
    {"arpeggio", [](auto& s) { PutNote(s, 0, 0x0, 0x37); }, "arpeggio"},
    {"vibrato", [](auto& s) { PutNote(s, 0, 0x4, 0x44); }, "effect 4"},
    {"tempo", [](auto& s) { PutNote(s, 0, 0xF, 0x7D); }, "set speed"},
    {"speed 0", [](auto& s) { PutNote(s, 0, 0xF, 0x00); }, "set speed"},
    {"break to row 16", [](auto& s) { PutNote(s, 0, 0xD, 0x16); }, "pattern break"},
    {"jump beyond the song", [](auto& s) { PutNote(s, 0, 0xB, 13); }, "position jump"},
    {"volume 80", [](auto& s) { PutNote(s, 0, 0xC, 80); }, "set volume above 64"},
    {"slide both ways", [](auto& s) { PutNote(s, 0, 0xA, 0x21); }, "both nibbles"},
    {"empty sample", [](auto& s) { s[kFirstNote + 2] = 0xF0; }, "sample 15 is empty"},
};

TEST(SongRules, CheckNamesEachFault) {
  const std::vector<uint8_t> song = ReadSong();
  ASSERT_EQ(song.size(), size_t(kModuleSize_bytes));
  for (const Fault& fault : kFaults) {
    // Each fault starts from an intact copy, so one fault's damage cannot produce the text another
    // expects.
    std::vector<uint8_t> damaged = song;
    fault.damage(damaged);
    const std::vector<std::string> problems = CheckModule(damaged);
    const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(fault.expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << fault.what << ": expected \"" << fault.expected << "\" among "
                       << ::testing::PrintToString(problems);
  }
}

// A module of another size passes: here the first one-shot sample loses
// the second half of its words.
TEST(SongRules, ShorterSongPasses) {
  std::vector<uint8_t> song = ReadSong();
  // Reads a big-endian 16-bit value; sample lengths and repeats are stored this way, counted in
  // words of two bytes.
  const auto word = [&](size_t at) { return song[at] << 8 | song[at + 1]; };
  int patterns = 0;
  // The file does not store a pattern count. It is the highest entry in the whole 128-entry order
  // table plus one, including entries past the song length.
  for (int k = 0; k < 128; ++k) patterns = std::max(patterns, song[952 + k] + 1);
  // Running offset of the current sample's data, which starts after the header and the patterns
  // and moves on by each sample that is not cut.
  size_t data = kHeaderSize_bytes + size_t(kPatternSize_bytes) * size_t(patterns);
  for (int s = 1; s <= kSampleCount; ++s) {
    const size_t header = 20 + 30 * size_t(s - 1) + 22;
    const int words = word(header);
    // A repeat length of 1 word marks a one-shot sample. Requiring 4 words leaves at least 2 after
    // halving.
    if (words >= 4 && word(header + 6) == 1) {
      song[header] = uint8_t((words / 2) >> 8);
      song[header + 1] = uint8_t((words / 2) & 0xFF);
      // The bytes erased must match the new length in the header, or every later sample would be
      // read from the wrong place. With 7 words, 3 are kept, the cut is 6 bytes in and 8 bytes go.
      const auto cut = song.begin() + long(data) + 2 * (words / 2);
      song.erase(cut, cut + 2 * (words - words / 2));
      break;
    }
    data += 2 * size_t(words);
  }
  // Fails when the loop found no sample to cut, as the check below would then prove nothing new.
  ASSERT_LT(song.size(), size_t(kModuleSize_bytes));
  EXPECT_EQ(CheckModule(song), std::vector<std::string>{});
}

TEST(SongRules, KnownEffectsPass) {
  std::vector<uint8_t> song = ReadSong();
  ASSERT_EQ(song.size(), size_t(kModuleSize_bytes));
  // Mostly values at the edge of what passes: a jump to 12, volume 64 and speeds 1 and 0x1F, where
  // kFaults has 13, 80, 0 and 0x7D refused.
  const uint8_t kGood[][2] = {{0x1, 0x04}, {0x2, 0x04}, {0xA, 0x0F}, {0xA, 0x40}, {0xB, 12},
                              {0xC, 64},   {0xD, 0},    {0xF, 1},    {0xF, 0x1F}};
  for (const auto& effect : kGood) {
    // PutNote rewrites the whole cell, so one copy of the song serves all effects. Period 113 is
    // B-3, the shortest period allowed.
    PutNote(song, 113, effect[0], effect[1]);
    EXPECT_EQ(CheckModule(song), std::vector<std::string>{}) << int(effect[0]);
  }
}

}  // namespace
