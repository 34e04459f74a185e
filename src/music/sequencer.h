#pragma once
// The mixer and pattern sequencer: four channels stepping through their
// samples in 8.8 fixed point, mixed into one unsigned 8-bit sample per call
// (silence 128), output samples counted into ticks (SamplesPerTick) and
// ticks into rows (Speed), rows read from the pattern of the current song
// position, positions 1..SongLength played in an endless loop.
//
// Effects: on the row 0Ch set volume, 0Fh set speed (ticks per row), 0Dh
// pattern break (to the next pattern's first row), 0Bh position jump; on
// the later ticks of a row 1 slide up (down to period 113), 2 slide down
// (up to period 856), 0Ah volume slide (0..64).
//
// MixSample and ClockSample run in the timer interrupt; the main program
// touches only SongPosition (the pointer poll sets 0 at the last position:
// the song then goes on with position 1 at the next pattern change).
// Everything runs just as well offline (music/render.h).
#include <atomic>
#include <cstdint>

inline constexpr int kChannels = 4;            // Channels[1..4]
inline constexpr uint16_t kPatternEnd = 1023;  // a pattern is over once the cursor reaches this

struct ChannelState {
  uint8_t instrument = 0;  // 0 until the first note with a sample number, then 1..31
  uint8_t volume = 0;      // 0..64
  uint16_t step = 0;       // 8.8: source bytes per output sample
  uint8_t fraction = 0;    // of the sample position, in 1/256
  uint16_t position = 0;   // byte position in data
  uint16_t loop_end = 0;
  uint16_t loop_start = 0;       // 0: the sample does not loop
  uint16_t limit = 0;            // the sample's end on the first pass, then the loop end
  const int8_t* data = nullptr;  // none: the channel is silent
  uint8_t effect = 0;            // 0..15, from the current row
  uint8_t parameter = 0;
  uint16_t period = 0;
  uint8_t base_volume = 0;  // what a sample number without a period sets
};

extern ChannelState Channels[kChannels + 1];

// Timing, from the timer divisor D (SetTiming).
extern uint16_t SamplesPerTick;  // 23850 div D
extern uint32_t StepNumerator;   // 768 * D: the step of period p is StepNumerator div p

extern uint8_t Speed;                       // ticks per row
extern uint8_t TickCounter;                 // ticks left in the current row
extern uint16_t TickCountdown;              // output samples left until the next tick
extern std::atomic<uint16_t> SongPosition;  // 1..128, an index into OrderTable
extern uint16_t PatternCursor;  // note bytes read in the pattern, from 1; notes are read at
                                // CurrentPattern + PatternCursor - 1
extern const uint8_t* CurrentPattern;

// SamplesPerTick and StepNumerator for timer divisor D (1..255).
void SetTiming(uint16_t divisor);
// Speed and the tick counter at 6, as at start-up.
void ResetSpeed();
// Song position 1 at its first row, the first tick one sample away, every
// channel silent at volume 64. Speed and the tick counter keep their values.
void ResetSequencer();

// Advances every channel by one output sample; the mix, 0..255.
uint8_t MixSample();
// Counts one output sample; runs a tick when one is due.
void ClockSample();
// Reads the row at PatternCursor: one note for each channel, the cursor
// four bytes on after each (a jump or a break moves it to the pattern's end
// and stops the row). At the pattern's end the next song position follows,
// wrapping to 1 past min(SongLength, 128).
void ReadRow();
// One channel's note at PatternCursor: a period starts its sample (the note's
// or the channel's last one) from the beginning, a sample number alone sets
// the volume back; then the effect and its parameter, of which C (volume),
// F (speed), D (break) and B (jump) act at once.
void ReadNote(ChannelState& channel);
// The channel's effect on a tick between rows: 1 and 2 slide the period up
// or down within 113..856, A slides the volume within 0..64.
void TickEffects(ChannelState& channel);
