/*
 * Turns a loaded module into sound one output sample at a time. The caller alternates MixSample,
 * which moves and sums the channels, with ClockSample, which counts down to a tick and there runs
 * the effects or reads a row. Both kinds of tick leave their results in Channels for the next
 * MixSample. The module, SetTiming, ResetSpeed and ResetSequencer must come first, because the
 * counters and CurrentPattern start empty.
 */
#include "music/sequencer.h"

#include <algorithm>

#include "music/module.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
ChannelState Channels[kChannels + 1];
uint16_t SamplesPerTick = 0;
uint32_t StepNumerator = 0;
uint8_t Speed = 0;
uint8_t TickCounter = 0;
uint16_t TickCountdown = 0;
std::atomic<uint16_t> SongPosition{0};
uint16_t PatternCursor = 0;
const uint8_t* CurrentPattern = nullptr;

namespace {

constexpr uint16_t kHighestPeriod = 856;
constexpr uint16_t kLowestPeriod = 113;

// What plays for a pattern number without a buffer (128 and above).
const uint8_t kEmptyPattern[kPatternBytes] = {};

const uint8_t* PatternAt(uint16_t position) {
  const uint8_t pattern = OrderTable[position];
  if (pattern >= kPatternSlots || PatternBuffers[pattern] == nullptr) return kEmptyPattern;
  return PatternBuffers[pattern];
}

// Periods below 3 would overflow the 16-bit step: such notes play at the
// fastest step there is. Period 0 (a slide on a channel that never had a
// note) stands still.
uint16_t StepFor(uint16_t period) {
  if (period == 0) return 0;
  return uint16_t(std::min<uint32_t>(StepNumerator / period, 0xFFFF));
}

void StartSample(ChannelState& channel, uint8_t s) {
  const SampleRecord& sample = SampleTable[s];
  channel.loop_start = sample.loop_start;
  channel.loop_end = sample.loop_end;
  channel.data = sample.data;
  channel.limit = sample.end;
  channel.position = 0;
}

}  // namespace

void SetTiming(uint16_t divisor) {
  // With D = 253 a tick is 94 samples, and period 428 gets step 194304 / 428 = 453, about 1.77
  // bytes per sample. D up to 255 keeps SamplesPerTick at 93 or more; a zero would make
  // TickCountdown wrap.
  SamplesPerTick = uint16_t(23850 / divisor);
  StepNumerator = 768u * divisor;
}

void ResetSpeed() {
  Speed = 6;
  TickCounter = 6;
}

void ResetSequencer() {
  SongPosition = 1;
  PatternCursor = 1;
  TickCountdown = 1;
  CurrentPattern = PatternAt(1);
  for (int c = 1; c <= kChannels; ++c) {
    Channels[c] = ChannelState{};
    Channels[c].volume = 64;
  }
}

uint8_t MixSample() {
  uint8_t sum = 0;
  for (int c = 1; c <= kChannels; ++c) {
    ChannelState& channel = Channels[c];
    if (channel.data == nullptr) continue;
    const unsigned fraction = unsigned(channel.fraction) + (channel.step & 0xFF);
    channel.fraction = uint8_t(fraction);
    // The position moves before the byte is read, in 16 bits as the player
    // keeps it.
    channel.position = uint16_t(channel.position + (channel.step >> 8) + (fraction >> 8));
    // The first pass runs to the sample's end, and only then does the loop end become the limit.
    // Overshoot is dropped, as the position restarts exactly at loop_start.
    if (channel.position >= channel.limit) {
      if (channel.loop_start == 0) {
        channel.data = nullptr;
        continue;
      }
      channel.limit = channel.loop_end;
      channel.position = channel.loop_start;
    }
    // A channel adds -32..31 (-128 * 64 >> 8 = -32), so four stay within -128..124 and the result
    // within 0..252.
    const int product = channel.data[channel.position] * channel.volume;
    sum = uint8_t(sum + (product >> 8));
  }
  return uint8_t(sum + 128);
}

void ClockSample() {
  if (--TickCountdown != 0) return;
  TickCountdown = SamplesPerTick;
  // At Speed 6 a row gets five effect ticks; the tick that reads a row runs none.
  if (--TickCounter != 0) {
    for (int c = 1; c <= kChannels; ++c) TickEffects(Channels[c]);
    return;
  }
  TickCounter = Speed;
  ReadRow();
}

void ReadRow() {
  // A break or jump moves the cursor to the end, so the channels after it are not read and keep
  // their previous effect.
  for (int c = 1; c <= kChannels && PatternCursor < kPatternEnd; ++c) {
    ReadNote(Channels[c]);
    PatternCursor = uint16_t(PatternCursor + 4);
  }
  if (PatternCursor < kPatternEnd) return;
  PatternCursor = 1;
  // Whatever the position holds (the pointer poll's 0, a jump's parameter),
  // the next one is within 1..SongLength, and within the order table.
  const uint32_t next = uint32_t(SongPosition) + 1;
  const uint32_t last = std::min<uint32_t>(SongLength, kSongPositions);
  SongPosition = uint16_t(next > last ? 1 : next);
  CurrentPattern = PatternAt(SongPosition);
}

void ReadNote(ChannelState& channel) {
  const uint8_t* note = CurrentPattern + PatternCursor - 1;
  // Bytes 11h ACh 2Ch 30h give period 1ACh = 428, sample 10h + 2 = 18 and effect 0Ch with
  // parameter 48.
  const uint16_t period = uint16_t((note[0] & 0x0F) << 8 | note[1]);
  const uint8_t s = uint8_t((note[0] & 0x10) | note[2] >> 4);
  if (period != 0) {
    channel.period = period;
    channel.step = StepFor(period);
    channel.fraction = 0;
    if (s != 0) {
      channel.instrument = s;
      channel.volume = channel.base_volume = uint8_t(std::min<uint16_t>(SampleTable[s].volume, 64));
      StartSample(channel, s);
    } else if (channel.instrument != 0) {
      StartSample(channel, channel.instrument);
    }
  } else if (s != 0) {
    channel.instrument = s;
    channel.volume = channel.base_volume;
  }
  channel.effect = note[2] & 0x0F;
  channel.parameter = note[3];

  switch (channel.effect) {
    case 0x0C:
      channel.volume = channel.base_volume = std::min<uint8_t>(channel.parameter, 64);
      break;
    case 0x0F:
      // ClockSample has already reloaded TickCounter, so both are set for the new speed to hold
      // from this row on. Zero is ignored, because a counter of 0 would wrap to 255.
      if (channel.parameter != 0) Speed = TickCounter = channel.parameter;
      break;
    case 0x0D:
      PatternCursor = kPatternEnd;
      break;
    case 0x0B:
      // ReadRow adds one, which makes a 1-based position of the 0-based parameter: 5 leads to
      // position 6.
      SongPosition = channel.parameter;
      PatternCursor = kPatternEnd + 1;
      break;
    default:
      break;
  }
}

void TickEffects(ChannelState& channel) {
  switch (channel.effect) {
    case 0x01: {
      // Worked in int so that a difference below zero still meets the limit: 120 - 10 becomes 113.
      const int period = channel.period - channel.parameter;
      channel.period = uint16_t(period <= kLowestPeriod ? kLowestPeriod : period);
      channel.step = StepFor(channel.period);
      break;
    }
    case 0x02: {
      const int period = channel.period + channel.parameter;
      channel.period = uint16_t(period >= kHighestPeriod ? kHighestPeriod : period);
      channel.step = StepFor(channel.period);
      break;
    }
    case 0x0A: {
      const int down = channel.parameter & 0x0F;
      const int up = channel.parameter >> 4;
      // The low nibble wins when both are set. base_volume stays, so a sample number alone undoes
      // the slide.
      const int volume =
          down != 0 ? std::max(channel.volume - down, 0) : std::min(channel.volume + up, 64);
      channel.volume = uint8_t(volume);
      break;
    }
    default:
      break;
  }
}
