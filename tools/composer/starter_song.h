// "Fresh Ink", the short tune of a starter issue (vok-kit new), made with the
// same synth as "Afterglow" and written in the same module layout.
//
// G major, 150 beats a minute (speed 5 at 50 ticks a second, four rows a
// beat, four bars of 4/4 a pattern, 6.4 s). Six positions, 38.4 s, then the
// song starts over at position 1: the outro's last bar rests on D, the
// intro opens on G.
//
//   pos  pattern  part       chords          what plays
//   1    0        intro      G  Em C  D      pad chords, arpeggios, hats enter
//   2    1        theme      G  Em C  D      + drums, octave bass, lead
//   3    2        answer     C  D  Bm Em     lead answers
//   4    3        theme 2    G  Em C  D      lead an octave's reach higher, fill
//   5    2        answer again
//   6    4        outro      C  D  G  D      lead holds and fades, drums stop, pad
//
// Channel 1 drums (kick, snare, hats), channel 2 bass, channel 3 lead or
// pad chords, channel 4 arpeggios rising and falling, one chord tone a row.
#pragma once

#include <cstdint>
#include <vector>

#include "module.h"

Module StarterSong();
// The module file's bytes (it keeps CheckModule's rules).
std::vector<uint8_t> ComposeStarterSong();
