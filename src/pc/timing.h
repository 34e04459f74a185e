#pragma once
// The console library's time and speaker functions.
#include <cstdint>

namespace pc {

// Busy-waits ms milliseconds of machine time. A polling call.
void Delay(uint32_t ms);
// Sounds the PC speaker at hz (a square wave from the interval timer's
// channel 2); NoSound silences it.
void Sound(uint16_t hz);
void NoSound();
// The speaker's current tone in Hz, 0 when silent.
uint16_t SpeakerTone();

}  // namespace pc
