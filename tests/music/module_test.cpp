/*
 * Tests the module loader by writing a file built in memory, powering on a machine with a chosen
 * heap size and loading the file into the global tables. The tests then read those tables, or
 * check that a failed or released load left the heap and the pointers as they were. The free heap
 * is measured after power-on and before the load, because that is the figure a release has to
 * restore. Order entries and samples are counted from 1 in the loaded tables, pattern buffers from
 * 0.
 */
#include "music/module.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "pc/dos.h"

namespace {

class ModuleTest : public ::testing::Test {
 protected:
  // The loader keeps its buffers in globals, so they are given up here before another test starts.
  // Tests that have released already may come through here too, since a second release does
  // nothing.
  void TearDown() override { ReleaseModule(); }

  // Writes the module, powers on and loads it.
  uint8_t Load(const FixtureModule& module, uint32_t heap_bytes = 560u * 1024u) {
    WriteFixture("test.mod", module.Bytes());
    PowerOnIn(heap_bytes);
    heap_before_ = pc::MaxAvail();
    return LoadModule("test.mod");
  }

  // Needs heap_before_ from the same power-on. An equal heap size alone would not reveal a stale
  // pointer, so the table entries must be null as well.
  void ExpectAllReleased() const {
    EXPECT_EQ(pc::MaxAvail(), heap_before_);
    EXPECT_EQ(HeaderBuffer, nullptr);
    for (int p = 0; p < kPatternSlots; ++p) EXPECT_EQ(PatternBuffers[p], nullptr) << p;
    for (int s = 1; s <= kSampleCount; ++s) EXPECT_EQ(SampleTable[s].data, nullptr) << s;
  }

  // Set by Load, or by the test itself when it loads without that helper, after PowerOnIn and
  // before LoadModule.
  uint32_t heap_before_ = 0;
};

// The samples follow a header of 1084 bytes and 41 patterns of 1024 bytes: 1084 + 41984 = 43068.
// The order table names pattern 40 only in its sixth entry, and that must be enough to bring in
// all 41.
TEST_F(ModuleTest, FortyOnePatternsPutTheSamplesAt43068) {
  FixtureModule module;
  module.patterns.resize(41);
  module.order[5] = 40;
  module.song_length = 6;
  // Channel 4 of row 63 is the pattern's last note, and its parameter is byte 63 * 16 + 3 * 4 + 3
  // = 1023. Holding the pattern's own number there exposes a pattern read from the wrong offset or
  // cut short.
  for (int p = 0; p < 41; ++p) module.SetNote(p, 63, 4, FixtureNote{428, 1, 0x0C, uint8_t(p)});
  module.samples[1].words = 8;
  ASSERT_EQ(module.SampleDataOffset(), 43068u);
  ASSERT_EQ(Load(module), 0);

  EXPECT_EQ(SongLength, 6);
  EXPECT_EQ(OrderTable[6], 40);
  for (int p = 0; p < 41; ++p) {
    ASSERT_NE(PatternBuffers[p], nullptr) << p;
    EXPECT_EQ(PatternBuffers[p][1023], p) << p;
  }
  EXPECT_EQ(PatternBuffers[41], nullptr);
  ASSERT_NE(SampleTable[1].data, nullptr);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(SampleTable[1].data[i], FixtureByte(1, i));
  ASSERT_NE(HeaderBuffer, nullptr);
  EXPECT_EQ(HeaderBuffer[1080], 'M');
}

// The header counts in words, the expected record in bytes: {100, 40, 10, 20} gives end 200, loop
// start 20 and loop end 20 + 40 = 60. A loop start of 0 means the sample plays once, so a real
// loop from the beginning is expected to start at 1.
struct SampleCase {
  const char* name;
  FixtureSample header;
  uint16_t end, volume, loop_start, loop_end;
  bool has_data;
};

class SampleRules : public ModuleTest, public ::testing::WithParamInterface<SampleCase> {};

// Sample 2 is checked in every case because its place depends on sample 1's full length in the
// file. With 40000 words only 65534 bytes are kept, but 80000 must be passed over.
TEST_P(SampleRules, RecordAndTheNextSamplesData) {
  const SampleCase& c = GetParam();
  FixtureModule module;
  module.samples[1] = c.header;
  module.samples[2] = FixtureSample{6, 64, 0, 1};  // found right after sample 1's bytes
  ASSERT_EQ(Load(module), 0);

  const SampleRecord& sample = SampleTable[1];
  EXPECT_EQ(sample.end, c.end);
  EXPECT_EQ(sample.volume, c.volume);
  EXPECT_EQ(sample.loop_start, c.loop_start);
  EXPECT_EQ(sample.loop_end, c.loop_end);
  EXPECT_EQ(sample.data != nullptr, c.has_data);
  // An empty sample has end 0, so it has no last byte to compare.
  if (c.has_data) {
    EXPECT_EQ(sample.data[c.end - 1], FixtureByte(1, c.end - 1u));
  }
  ASSERT_NE(SampleTable[2].data, nullptr);
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(SampleTable[2].data[i], FixtureByte(2, i)) << i;
}

// A loop of 2 words is 4 bytes and is dropped for being under ten, yet a repeat length of zero is
// kept as an empty loop. A loop from byte 100 over 200 bytes would end at 300 and is cut to the
// sample's 200.
INSTANTIATE_TEST_SUITE_P(
    Loader, SampleRules,
    ::testing::Values(
        SampleCase{"RepeatLengthOneWordDoesNotLoop", {100, 40, 0, 1}, 200, 40, 0, 200, true},
        SampleCase{"RepeatOfFiveWordsLoopsFromOne", {100, 40, 0, 5}, 200, 40, 1, 10, true},
        SampleCase{"LoopBelowTenBytesDoesNotLoop", {100, 40, 2, 2}, 200, 40, 0, 200, true},
        SampleCase{"LoopInside", {100, 40, 10, 20}, 200, 40, 20, 60, true},
        SampleCase{"LoopPastTheEndIsCut", {100, 40, 50, 100}, 200, 40, 100, 200, true},
        SampleCase{"LoopStartingPastTheEndDoesNotLoop", {100, 40, 150, 10}, 200, 40, 0, 200, true},
        SampleCase{"LoopStartingAtTheEndDoesNotLoop", {100, 40, 100, 10}, 200, 40, 0, 200, true},
        SampleCase{"RepeatLengthZeroInsideHolds", {100, 40, 10, 0}, 200, 40, 20, 20, true},
        SampleCase{"RepeatLengthZeroAtTheLastByteHolds", {100, 40, 99, 0}, 200, 40, 198, 198, true},
        SampleCase{"OneWordIsEmpty", {1, 40, 0, 1}, 0, 0, 0, 0, false},
        SampleCase{"TwoWordsAreEmpty", {2, 40, 0, 1}, 0, 0, 0, 0, false},
        SampleCase{"NoWordsAreEmpty", {0, 40, 0, 1}, 0, 0, 0, 0, false},
        SampleCase{"ThreeWordsAreASample", {3, 40, 0, 1}, 6, 40, 0, 6, true},
        SampleCase{"Volume64", {10, 64, 0, 1}, 20, 64, 0, 20, true},
        SampleCase{"Volume65IsCut", {10, 65, 0, 1}, 20, 64, 0, 20, true},
        SampleCase{"Volume255IsCut", {10, 255, 0, 1}, 20, 64, 0, 20, true},
        SampleCase{"LongestSample", {32767, 10, 0, 32767}, 65534, 10, 1, 65534, true},
        SampleCase{"TooLongKeepsItsStart", {40000, 10, 0, 1}, 65534, 10, 0, 65534, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
  const char* signature;
  bool fifteen;
};

class Layouts : public ModuleTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, SignatureChoosesTheLayout) {
  FixtureModule module;
  module.signature = GetParam().signature;
  // Fixture and loader must agree on the layout first, or the later checks would fail because of
  // misplaced data in the file.
  ASSERT_EQ(module.FifteenInstruments(), GetParam().fifteen);
  module.patterns.resize(3);
  module.order = {2, 0, 1};
  module.song_length = 3;
  module.SetNote(2, 0, 1, FixtureNote{428, 2, 0, 0});
  module.samples[2].words = 20;
  module.samples[16].words = 20;  // in the short layout's header area: not a sample there
  ASSERT_EQ(Load(module), 0);

  EXPECT_EQ(SongLength, 3);
  EXPECT_EQ(OrderTable[1], 2);
  EXPECT_EQ(OrderTable[3], 1);
  ASSERT_NE(PatternBuffers[2], nullptr);
  // Byte 1 of a note holds the low eight bits of the period: 428 is 1ACh, so ACh is expected.
  EXPECT_EQ(PatternBuffers[2][1], 428 & 0xFF);
  ASSERT_NE(SampleTable[2].data, nullptr);
  EXPECT_EQ(SampleTable[2].data[5], FixtureByte(2, 5));
  EXPECT_EQ(SampleTable[16].data != nullptr, !GetParam().fifteen);
}

// M.xx loads as the long layout but M!K! as the short one, so a leading M does not decide it and
// the full M.K. is not required.
INSTANTIATE_TEST_SUITE_P(Loader, Layouts,
                         ::testing::Values(LayoutCase{"M.K.", false}, LayoutCase{"FLT4", false},
                                           LayoutCase{"M.xx", false}, LayoutCase{"M!K!", true},
                                           LayoutCase{"M&K!", true}, LayoutCase{"xxxx", true}));

TEST_F(ModuleTest, MissingFileIsResultOneWithNothingKept) {
  PowerOnIn();
  heap_before_ = pc::MaxAvail();
  EXPECT_EQ(LoadModule("absent.mod"), 1);
  ExpectAllReleased();
}

// A cut file is small on disk while its header still promises everything, so the shortage has to
// come from the promised sizes: 2 * 60000 bytes of samples against a heap of 40000, or 128 * 1024
// = 131072 bytes of patterns against 60000.
struct MemoryCase {
  const char* name;
  uint32_t heap_bytes;
  uint16_t sample_words;
  uint8_t highest_pattern;
  size_t cut_file_to;  // 0: the whole file
};

class MemoryShortage : public ModuleTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryShortage, ResultTwoGivesEverythingBack) {
  const MemoryCase& c = GetParam();
  FixtureModule module;
  module.patterns.resize(size_t(c.highest_pattern) + 1);
  module.order[0] = c.highest_pattern;
  module.samples[1].words = c.sample_words;
  module.samples[2].words = c.sample_words;
  std::vector<uint8_t> bytes = module.Bytes();
  if (c.cut_file_to != 0) bytes.resize(c.cut_file_to);
  WriteFixture("test.mod", bytes);
  PowerOnIn(c.heap_bytes);
  heap_before_ = pc::MaxAvail();
  EXPECT_EQ(LoadModule("test.mod"), 2);
  ExpectAllReleased();
  EXPECT_EQ(LoadModule("test.mod"), 2);  // the file was closed: it opens again
}

INSTANTIATE_TEST_SUITE_P(Loader, MemoryShortage,
                         ::testing::Values(
                             // Size check: 100,000 bytes of samples need about 110 KB free.
                             MemoryCase{"FileTooBigForTheHeap", 100000, 25000, 0, 0},
                             // The header promises more sample bytes than the short file has.
                             MemoryCase{"SamplesBeyondTheHeap", 40000, 30000, 0, 2000},
                             // 128 patterns promised by the order table, the file ends early.
                             MemoryCase{"PatternsBeyondTheHeap", 60000, 10, 127, 3000},
                             MemoryCase{"NoRoomForTheHeader", 4000, 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A truncated file still loads with result 0. Sample 1 has 100 bytes: 0 to 29 come from the file,
// and 30 to 99 must be cleared, not left as the heap had them.
TEST_F(ModuleTest, ShortFileReadsAsZeros) {
  FixtureModule module;
  module.patterns.resize(2);
  module.order[0] = 1;
  module.SetNote(1, 63, 4, FixtureNote{428, 1, 0, 0});
  module.samples[1].words = 50;
  module.samples[2].words = 50;
  std::vector<uint8_t> bytes = module.Bytes();
  bytes.resize(module.SampleDataOffset() + 30);  // 30 bytes of sample 1, nothing of sample 2
  WriteFixture("test.mod", bytes);
  PowerOnIn();
  ASSERT_EQ(LoadModule("test.mod"), 0);
  ASSERT_NE(SampleTable[1].data, nullptr);
  EXPECT_EQ(SampleTable[1].data[29], FixtureByte(1, 29));
  EXPECT_EQ(SampleTable[1].data[30], 0);
  EXPECT_EQ(SampleTable[1].data[99], 0);
  ASSERT_NE(SampleTable[2].data, nullptr);
  EXPECT_EQ(SampleTable[2].data[0], 0);
}

// Entry 200 stays in the order table without a buffer, but its pattern still takes room in the
// file, so sample 1 starts at 1084 + 201 * 1024 = 206908.
TEST_F(ModuleTest, PatternNumbersAbove127GetNoBuffer) {
  FixtureModule module;
  module.patterns.resize(201);
  module.order = {200, 127, 3};
  module.song_length = 3;
  module.samples[1].words = 10;
  ASSERT_EQ(Load(module, 1u << 20), 0);
  EXPECT_EQ(OrderTable[1], 200);
  EXPECT_NE(PatternBuffers[127], nullptr);
  ASSERT_NE(SampleTable[1].data, nullptr);  // after all 201 patterns of the file
  EXPECT_EQ(SampleTable[1].data[7], FixtureByte(1, 7));
}

TEST_F(ModuleTest, ReleaseGivesEverythingBack) {
  FixtureModule module;
  module.patterns.resize(4);
  module.order[0] = 3;
  module.samples[1].words = 100;
  module.samples[31].words = 100;
  ASSERT_EQ(Load(module), 0);
  // Shows that the load really took memory; without this the checks after the release would prove
  // nothing.
  EXPECT_LT(pc::MaxAvail(), heap_before_);
  ReleaseModule();
  ExpectAllReleased();
  ReleaseModule();  // a second release has nothing left to give
  EXPECT_EQ(pc::MaxAvail(), heap_before_);
}

}  // namespace
