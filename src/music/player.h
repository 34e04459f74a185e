#pragma once
// Background music on a Sound Blaster in the DSP's direct mode: the
// interval timer is set to the output rate, and the timer interrupt mixes
// one sample, scales it by MusicVolume and writes it with DSP command 10h.
// No DMA and no card interrupt.
//
// While the music plays the player owns vector 08h, the timer rate and the
// interrupt controller's mask (only IRQ 0 and IRQ 1 enabled); StopMusic
// hands them back (the mask as found with IRQ 0 and 1 enabled, the standard
// timer rate) and must run before the program returns to DOS.
//
// The main program shares with the interrupt only MusicVolume (0..256: 256
// plays the mix unchanged, 0 sends 0 for every sample) and SongPosition
// (music/sequencer.h).
//
// The DSP waits inside the interrupt give up after 64 busy reads each (the
// card takes a few microseconds per byte; 64 reads keep both waits within
// the interrupt's period even when it stops answering), the byte then being
// dropped.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "pc/interrupts.h"

extern std::atomic<uint16_t> MusicVolume;

// The sound switches the whole program shares: the DSP write port of the card
// found at start-up (base + 0Ch, 0 without a card), and whether the reader
// wants sound (the music's volume, the click beeps and the extract signal
// follow it; initially on).
extern uint16_t SoundPort;
extern bool SoundOn;

// The output rate the program asks of the player.
inline constexpr uint32_t kMusicRateHz = 4700;
extern bool MusicPlaying;
extern uint16_t OutputPort;     // the DSP write port given to LoadAndPlay
extern uint16_t PlayerDivisor;  // the timer divisor D, 1..255
extern pc::FarPtr SavedTimerVector;
extern uint8_t SavedInterruptMask;

inline constexpr uint32_t kTimerHz = 1193180;

// D = 1193180 div rate_hz, kept within 1..255 (rates of 4661 Hz and up get
// the divisor they ask for); the output then runs at 1193180 / D.
uint16_t TimerDivisorFor(uint32_t rate_hz);

// The music's globals at their power-on values: no module, the player
// stopped at its defaults, the sound switches as at start-up. Part of
// ResetProgramState (shell/program_state.h).
void ResetMusicState();
// Start-up defaults: saves vector 08h; MusicVolume 256, Speed and tick
// counter 6, stopped.
void InitPlayer();
// The DSP write port (base + 0Ch) of the first card that answers at base
// 210h, 220h, ..., 260h, with its speaker switched on; 0 when none does.
uint16_t DetectBlaster();
// 0 playing, 1 the file cannot be opened, 2 not enough memory, 3 port 0
// (the timing constants are set for rate_hz in every case).
uint8_t LoadAndPlay(std::string_view file_name, uint16_t port, uint32_t rate_hz);
// Hands the timer, the mask and the vector back and releases the module;
// nothing when the music is not playing.
void StopMusic();
// The interrupt 08h handler while the music plays.
void PlayerInterrupt();
// Waits for the DSP (at most 60000 busy reads) and writes the byte to the
// output port; after the time-out the byte is dropped.
void DspWrite(uint8_t value);
