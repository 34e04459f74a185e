/*
 * Checks how the sequencer reads rows and applies effects, and how the mixer moves through the
 * samples, without a timer or a sound card. The test loops stand in for the interrupt: for every
 * output sample they call MixSample and then ClockSample, which counts samples into ticks and
 * ticks into rows. Sequencer tests put notes into module_ first, because Start writes the file,
 * loads it and resets the playing state. Mixer tests skip the file and fill the global Channels by
 * hand.
 */
#include "music/sequencer.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "music/module.h"

namespace {

// Mixing comes before clocking, so a note started by the last ClockSample has not been mixed yet
// and its channel still stands at position 0.
void RunSamples(int count) {
  for (int i = 0; i < count; ++i) {
    MixSample();
    ClockSample();
  }
}

// Runs until rows more rows have been read.
void RunRows(int rows) {
  while (rows > 0) {
    // Both counters at 1 mean that the coming ClockSample reads a row. Counting it beforehand
    // still lets this pass finish, so the loop ends directly after the row was read and before any
    // of its sound is mixed. Counting reads instead of samples keeps this right when the speed
    // changes.
    if (TickCountdown == 1 && TickCounter == 1) --rows;
    MixSample();
    ClockSample();
  }
}

// 1 + 5 * 94 samples, shorter than the 6 * 94 = 564 between later rows at the starting speed of 6.
constexpr int kFirstRowSamples = 471;

class SequencerTest : public ::testing::Test {
 protected:
  // Sample 1 plays once at volume 40; sample 2 has volume 20 and loops over bytes 20 to 120. The
  // different volumes and loops let a test tell which one a channel took.
  SequencerTest() {
    module_.samples[1] = FixtureSample{200, 40, 0, 1};
    module_.samples[2] = FixtureSample{200, 20, 10, 50};
  }
  void TearDown() override { ReleaseModule(); }

  // Call it after all SetNote calls, since the module's bytes are written here. Timing is set
  // before the resets, at the divisor 253 that the sample counts in these tests rely on.
  void Start() {
    WriteFixture("seq.mod", module_.Bytes());
    PowerOnIn();
    ASSERT_EQ(LoadModule("seq.mod"), 0);
    SetTiming(253);
    ResetSpeed();
    ResetSequencer();
  }

  FixtureModule module_;
};

TEST_F(SequencerTest, TimingAtDivisor253) {
  SetTiming(253);
  EXPECT_EQ(SamplesPerTick, 94);
  EXPECT_EQ(StepNumerator, 194304u);
}

// PatternCursor counts bytes from 1 and a row is 16 bytes, so the rows begin at 1, 17, 33 and so
// on. Stopping one sample short each time pins the row to its exact sample.
TEST_F(SequencerTest, FirstRowAfter471SamplesThenEvery564) {
  Start();
  EXPECT_EQ(SongPosition, 1);
  EXPECT_EQ(CurrentPattern, PatternBuffers[0]);
  RunSamples(kFirstRowSamples - 1);
  EXPECT_EQ(PatternCursor, 1);
  RunSamples(1);
  EXPECT_EQ(PatternCursor, 17);
  RunSamples(563);
  EXPECT_EQ(PatternCursor, 17);
  RunSamples(1);
  EXPECT_EQ(PatternCursor, 33);
}

TEST_F(SequencerTest, NoteStartsItsSampleAtItsStep) {
  module_.SetNote(0, 0, 1, FixtureNote{428, 1, 0, 0});
  Start();
  RunSamples(kFirstRowSamples);
  const ChannelState& c = Channels[1];
  // 194304 / 428 rounded down, in 1/256 of a byte: 453 = 256 + 197.
  EXPECT_EQ(c.step, 453);  // 1 and 197/256 bytes per output sample
  EXPECT_EQ(c.period, 428);
  EXPECT_EQ(c.instrument, 1);
  EXPECT_EQ(c.volume, 40);
  EXPECT_EQ(c.base_volume, 40);
  EXPECT_EQ(c.data, SampleTable[1].data);
  EXPECT_EQ(c.position, 0);
  EXPECT_EQ(c.limit, 400);
  EXPECT_EQ(c.loop_start, 0);
  for (int other = 2; other <= 4; ++other) EXPECT_EQ(Channels[other].data, nullptr);
}

// Effect 0Ch on row 0 replaces sample 2's volume of 20 by 30, and the bare period on row 1 must
// bring back 30, not 20. Channel 2 shows the other side: with no instrument yet, a period sets the
// step but gives it no data to play.
TEST_F(SequencerTest, PeriodWithoutSampleRestartsTheLastOneAtItsVolume) {
  module_.SetNote(0, 0, 1, FixtureNote{428, 2, 0x0C, 30});
  module_.SetNote(0, 1, 1, FixtureNote{320, 0, 0, 0});
  module_.SetNote(0, 0, 2, FixtureNote{428, 0, 0, 0});  // never had an instrument
  Start();
  RunSamples(kFirstRowSamples + 100);
  // 100 samples at 453/256 bytes each are about 176 bytes, so the position of 0 found after the
  // next row can only come from a restart.
  EXPECT_GT(Channels[1].position, 100);
  EXPECT_EQ(Channels[2].step, 453);
  EXPECT_EQ(Channels[2].data, nullptr);
  EXPECT_EQ(Channels[2].instrument, 0);
  RunRows(1);
  const ChannelState& c = Channels[1];
  EXPECT_EQ(c.position, 0);
  EXPECT_EQ(c.step, 194304 / 320);
  EXPECT_EQ(c.data, SampleTable[2].data);
  EXPECT_EQ(c.loop_start, 20);
  EXPECT_EQ(c.loop_end, 120);
  EXPECT_EQ(c.limit, 400);
  EXPECT_EQ(c.volume, 30);
}

// Row 1 names sample 1 without a period: sample 3 goes on sounding, and the volume returns to the
// base volume of 48, not to sample 1's own 40. Only the period on row 2 switches the data. Sample
// 3 has to loop for this, because a row lasts 564 samples, about 998 bytes, and the sample has
// only 400.
TEST_F(SequencerTest, SampleWithoutPeriodChangesInstrumentNotSound) {
  module_.samples[3] = FixtureSample{200, 48, 10, 50};
  module_.SetNote(0, 0, 1, FixtureNote{428, 3, 0x0A, 0x05});  // slides 48 down to 23
  module_.SetNote(0, 1, 1, FixtureNote{0, 1, 0, 0});
  module_.SetNote(0, 2, 1, FixtureNote{428, 0, 0, 0});
  Start();
  RunRows(1);
  RunSamples(5 * 94);
  // Five ticks of 5 take 48 down to 23. The slide leaves the base volume alone, which is why 48
  // can come back on the next row.
  EXPECT_EQ(Channels[1].volume, 23);
  RunRows(1);
  EXPECT_EQ(Channels[1].instrument, 1);
  EXPECT_EQ(Channels[1].volume, 48);  // the base volume, from sample 3
  EXPECT_EQ(Channels[1].data, SampleTable[3].data);
  EXPECT_GT(Channels[1].position, 0);
  RunRows(1);
  EXPECT_EQ(Channels[1].data, SampleTable[1].data);
  EXPECT_EQ(Channels[1].position, 0);
  EXPECT_EQ(Channels[1].volume, 48);
}

struct RowEffectCase {
  const char* name;
  FixtureNote note;
  uint8_t volume, base_volume, speed;
};

class RowEffects : public SequencerTest, public ::testing::WithParamInterface<RowEffectCase> {};

// These effects act as the row is read, before any later tick. TickCounter must already hold the
// new speed, and an unknown effect is stored with its parameter but changes neither volume nor
// speed.
TEST_P(RowEffects, OnTheRow) {
  const RowEffectCase& c = GetParam();
  module_.SetNote(0, 0, 1, c.note);
  Start();
  RunRows(1);
  EXPECT_EQ(Channels[1].volume, c.volume);
  EXPECT_EQ(Channels[1].base_volume, c.base_volume);
  EXPECT_EQ(Speed, c.speed);
  EXPECT_EQ(TickCounter, c.speed);
  EXPECT_EQ(Channels[1].effect, c.note.effect);
  EXPECT_EQ(Channels[1].parameter, c.note.parameter);
}

INSTANTIATE_TEST_SUITE_P(
    Sequencer, RowEffects,
    ::testing::Values(RowEffectCase{"Volume20", {428, 1, 0x0C, 20}, 20, 20, 6},
                      RowEffectCase{"Volume80Is64", {428, 1, 0x0C, 80}, 64, 64, 6},
                      RowEffectCase{"VolumeWithoutNote", {0, 0, 0x0C, 9}, 9, 9, 6},
                      RowEffectCase{"Speed3", {428, 1, 0x0F, 3}, 40, 40, 3},
                      RowEffectCase{"Speed255", {428, 1, 0x0F, 255}, 40, 40, 255},
                      RowEffectCase{"Speed0ChangesNothing", {428, 1, 0x0F, 0}, 40, 40, 6},
                      RowEffectCase{"Unknown", {428, 1, 0x04, 0x44}, 40, 40, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// The speed stands in channel 3, yet the row it belongs to already lasts 3 * 94 = 282 samples
// instead of 564.
TEST_F(SequencerTest, NewSpeedAppliesToItsOwnRow) {
  module_.SetNote(0, 0, 3, FixtureNote{0, 0, 0x0F, 3});
  Start();
  RunSamples(kFirstRowSamples);
  EXPECT_EQ(PatternCursor, 17);
  RunSamples(3 * 94 - 1);
  EXPECT_EQ(PatternCursor, 17);
  RunSamples(1);
  EXPECT_EQ(PatternCursor, 33);
}

// A break ends the reading of its row at once, so channel 2 keeps its reset state and its note is
// lost. The parameter 10h has no influence: the next pattern starts at its first row, with the
// cursor at 1.
TEST_F(SequencerTest, PatternBreakInChannelOneLeavesTheOthersUnread) {
  module_.patterns.resize(2);
  module_.order = {0, 1};
  module_.song_length = 2;
  module_.SetNote(0, 0, 1, FixtureNote{0, 0, 0x0D, 0x10});
  module_.SetNote(0, 0, 2, FixtureNote{428, 1, 0x0C, 10});
  module_.SetNote(1, 0, 2, FixtureNote{320, 1, 0, 0});
  Start();
  RunRows(1);
  EXPECT_EQ(Channels[2].period, 0);
  EXPECT_EQ(Channels[2].effect, 0);
  EXPECT_EQ(SongPosition, 2);
  EXPECT_EQ(PatternCursor, 1);
  EXPECT_EQ(CurrentPattern, PatternBuffers[1]);
  RunRows(1);
  EXPECT_EQ(Channels[2].period, 320);  // the next pattern's first row
}

struct JumpCase {
  uint8_t parameter;
  uint16_t next_position;
};

class PositionJump : public SequencerTest, public ::testing::WithParamInterface<JumpCase> {};

// The parameter counts from 0 and SongPosition from 1, so 2 leads to position 3. Anything past the
// song length of 4 leads to position 1. The jump stands in channel 3, which leaves channel 4's
// note unread.
TEST_P(PositionJump, GoesToTheEntryCountedFromZero) {
  module_.patterns.resize(4);
  module_.order = {0, 1, 2, 3};
  module_.song_length = 4;
  module_.SetNote(0, 0, 3, FixtureNote{0, 0, 0x0B, GetParam().parameter});
  module_.SetNote(0, 0, 4, FixtureNote{428, 1, 0, 0});
  Start();
  RunRows(1);
  EXPECT_EQ(SongPosition, GetParam().next_position);
  EXPECT_EQ(CurrentPattern, PatternBuffers[GetParam().next_position - 1]);
  EXPECT_EQ(PatternCursor, 1);
  EXPECT_EQ(Channels[4].period, 0);
}

INSTANTIATE_TEST_SUITE_P(Sequencer, PositionJump,
                         ::testing::Values(JumpCase{0, 1}, JumpCase{2, 3},
                                           JumpCase{3, 4},  // the last position
                                           JumpCase{4, 1}, JumpCase{127, 1}, JumpCase{255, 1}));

struct SlideCase {
  const char* name;
  FixtureNote note;
  uint16_t period;
  uint8_t volume;
};

class TickSlides : public SequencerTest, public ::testing::WithParamInterface<SlideCase> {};

// Slides act on the five ticks after the row at speed 6, not on the row itself: 400 - 5 * 3 = 385.
// Row 0 sets the volume to 40 so that a case without a note has a known volume too.
TEST_P(TickSlides, FiveTicksOfARow) {
  const SlideCase& c = GetParam();
  module_.SetNote(0, 0, 1, FixtureNote{0, 0, 0x0C, 40});
  module_.SetNote(0, 1, 1, c.note);
  Start();
  RunRows(2);
  RunSamples(5 * 94);  // the row's five later ticks; the next row is one sample away
  EXPECT_EQ(Channels[1].period, c.period);
  // The step must follow the sliding period. Period 0 has step 0, and the test may not divide by
  // it either.
  EXPECT_EQ(Channels[1].step, c.period == 0 ? 0 : 194304 / c.period);
  EXPECT_EQ(Channels[1].volume, c.volume);
}

// A slide up lowers the period and stops at 113, which also lifts a period of 100 to 113. When
// both nibbles of a volume slide are set, the lower one wins: 52h takes off 2 a tick, 40 - 10 =
// 30.
INSTANTIATE_TEST_SUITE_P(
    Sequencer, TickSlides,
    ::testing::Values(SlideCase{"UpBy3", {400, 1, 0x01, 3}, 385, 40},
                      SlideCase{"UpStopsAt113", {140, 1, 0x01, 10}, 113, 40},
                      SlideCase{"UpFromBelow113", {100, 1, 0x01, 1}, 113, 40},
                      SlideCase{"DownBy7", {400, 1, 0x02, 7}, 435, 40},
                      SlideCase{"DownStopsAt856", {800, 1, 0x02, 20}, 856, 40},
                      SlideCase{"VolumeUp", {400, 1, 0x0A, 0x20}, 400, 50},
                      SlideCase{"VolumeUpStopsAt64", {400, 1, 0x0A, 0x60}, 400, 64},
                      SlideCase{"VolumeDown", {400, 1, 0x0A, 0x03}, 400, 25},
                      SlideCase{"VolumeDownStopsAt0", {400, 1, 0x0A, 0x0F}, 400, 0},
                      SlideCase{"BothNibblesSlideDown", {400, 1, 0x0A, 0x52}, 400, 30},
                      SlideCase{"DownFromNoPeriod", {0, 0, 0x02, 0}, 0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequencerTest, SongLoopsToPositionOneKeepingItsSpeed) {
  module_.patterns.resize(2);
  module_.order = {1, 0};
  module_.song_length = 2;
  module_.SetNote(0, 5, 1, FixtureNote{0, 0, 0x0F, 3});
  Start();
  // The position moves on as soon as a pattern's last row is read, so after 2 * 64 rows the song
  // already stands at position 1 again.
  RunRows(128);
  EXPECT_EQ(SongPosition, 1);
  EXPECT_EQ(CurrentPattern, PatternBuffers[1]);
  EXPECT_EQ(Speed, 3);
  RunRows(64);
  EXPECT_EQ(SongPosition, 2);
  EXPECT_EQ(Speed, 3);
}

// Position 0 is not an entry of the song. The 63 rows left of the current pattern still play, and
// the advance from 0 gives 1, where the same pattern starts again.
TEST_F(SequencerTest, PositionZeroIsFollowedByPositionOne) {
  module_.patterns.resize(2);
  module_.order = {0, 1};
  module_.song_length = 2;
  Start();
  RunRows(1);
  SongPosition = 0;  // as the pointer poll writes it
  RunRows(63);
  EXPECT_EQ(SongPosition, 1);
  EXPECT_EQ(CurrentPattern, PatternBuffers[0]);
}

struct SongLengthCase {
  uint8_t song_length;
  uint16_t position_after_128_patterns;
};

class OddSongLengths : public SequencerTest,
                       public ::testing::WithParamInterface<SongLengthCase> {};

// 128 advances from position 1 come back to 1 in a song of 128 entries; with 100 entries they go
// round once and end at 1 + 28 = 29. Lengths above 128 must not lead past the table, so the range
// is checked after every pattern.
TEST_P(OddSongLengths, StayWithinTheOrderTable) {
  module_.song_length = GetParam().song_length;
  Start();
  for (int p = 0; p < 128; ++p) {
    RunRows(64);
    ASSERT_GE(SongPosition, 1);
    ASSERT_LE(SongPosition, 128);
  }
  EXPECT_EQ(SongPosition, GetParam().position_after_128_patterns);
}

INSTANTIATE_TEST_SUITE_P(Sequencer, OddSongLengths,
                         ::testing::Values(SongLengthCase{0, 1}, SongLengthCase{128, 1},
                                           SongLengthCase{129, 1}, SongLengthCase{255, 1},
                                           SongLengthCase{100, 29}));

// Periods 1 and 2 would give steps of 194304 and 97152, too large for 16 bits, and are held at
// FFFFh. A pattern number without a buffer must still leave CurrentPattern pointing at something
// readable for its 64 rows.
TEST_F(SequencerTest, MalformedNotesKeepPlaying) {
  module_.patterns.resize(1);
  module_.order = {0, 200};
  module_.song_length = 2;
  module_.SetNote(0, 0, 1, FixtureNote{1, 1, 0, 0});
  module_.SetNote(0, 0, 2, FixtureNote{2, 2, 0x02, 0});
  Start();
  RunRows(1);
  EXPECT_EQ(Channels[1].step, 0xFFFF);
  EXPECT_EQ(Channels[2].step, 0xFFFF);
  RunRows(64);  // position 2: pattern 200 has no buffer and plays empty
  EXPECT_EQ(SongPosition, 2);
  EXPECT_NE(CurrentPattern, nullptr);
  RunRows(64);
  EXPECT_EQ(SongPosition, 1);
}

// The mixer on hand-made channels: data bytes 0, 4, 8, ... at volume 64
// give 128 + byte / 4.
class MixerTest : public ::testing::Test {
 protected:
  // Channels is global, so whatever earlier tests left in it is cleared; otherwise it would be
  // added to the mix.
  void SetUp() override {
    for (int i = 0; i < 16; ++i) data_[i] = int8_t(4 * i);
    for (int c = 1; c <= kChannels; ++c) Channels[c] = ChannelState{};
  }
  // The channel only points at the fixture's data_, so it must not be mixed after the test has
  // ended. Limits have to stay within those 16 bytes.
  ChannelState Channel(uint16_t step, uint16_t limit, uint16_t loop_start, uint16_t loop_end) {
    ChannelState c;
    c.volume = 64;
    c.step = step;
    c.limit = limit;
    c.loop_start = loop_start;
    c.loop_end = loop_end;
    c.data = data_;
    return c;
  }
  int8_t data_[16] = {};
};

struct MixCase {
  const char* name;
  uint16_t step, limit, loop_start, loop_end;
  std::vector<int> positions;  // read on each sample; -1 silent
};

class MixPositions : public MixerTest, public ::testing::WithParamInterface<MixCase> {};

// At volume 64 the byte at position n is 4 * n and mixes to 128 + n, so each output value names
// the position that was read. The step is added first, which is why a step of one byte starts with
// 1 and never reads byte 0.
TEST_P(MixPositions, PositionMovesBeforeTheRead) {
  const MixCase& c = GetParam();
  Channels[1] = Channel(c.step, c.limit, c.loop_start, c.loop_end);
  for (size_t i = 0; i < c.positions.size(); ++i) {
    const int expected = c.positions[i] < 0 ? 128 : 128 + c.positions[i];
    EXPECT_EQ(MixSample(), expected) << "sample " << i;
  }
}

// The first pass runs to the limit and only then to the loop's end: with limit 8 and loop 2 to 5,
// byte 7 is followed by 2, 3, 4 and 2. At step 3, position 6 would move to 9, past the limit of 8,
// and restarts exactly at the loop start of 1 with the excess dropped.
INSTANTIATE_TEST_SUITE_P(
    Mixer, MixPositions,
    ::testing::Values(
        MixCase{"OneByteAStepStopsAtTheEnd", 0x100, 6, 0, 6, {1, 2, 3, 4, 5, -1, -1}},
        MixCase{"HalfAByte", 0x080, 4, 0, 4, {0, 1, 1, 2, 2, 3, 3, -1}},
        MixCase{"OneAndAHalf", 0x180, 12, 0, 12, {1, 3, 4, 6, 7, 9, 10, -1}},
        MixCase{"FirstPassToTheEndThenTheLoop", 0x100, 8, 2, 5, {1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 2}},
        MixCase{"OvershootIsDropped", 0x300, 8, 1, 7, {3, 6, 1, 4, 1, 4}},
        MixCase{"ALoopOfNoBytesHoldsItsLevel", 0x100, 6, 3, 3, {1, 2, 3, 4, 5, 3, 3, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each channel is scaled and rounded before the sum: 12 * 32 >> 8 is 1, so three channels add 3,
// whereas scaling their sum of 36 would give 4. In the first mix, -128 * 64 >> 8 is -32, and four
// of them bring 128 down to 0.
TEST_F(MixerTest, VolumeScalesAndChannelsAddWithWrapAround) {
  data_[1] = -128;
  for (int c = 1; c <= kChannels; ++c) Channels[c] = Channel(0x100, 16, 0, 16);
  EXPECT_EQ(MixSample(), 0);  // four times -32
  for (int c = 1; c <= kChannels; ++c) Channels[c].volume = 32;
  EXPECT_EQ(MixSample(), 128 + 4 * (8 * 32 >> 8));
  Channels[1].volume = 0;
  EXPECT_EQ(MixSample(), 128 + 3 * (12 * 32 >> 8));
}

}  // namespace
