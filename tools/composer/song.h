// "Afterglow" by Halfnote, the tune.
//
// A minor, 125 beats a minute (speed 6 at 50 ticks a second, four rows a
// beat, four bars of 4/4 a pattern, 7.68 s; our player's tick of 94 samples
// at 4716 Hz makes it 7.65 s). Thirteen positions, 99.5 s as played, then the
// song starts over at position 1, whose intro follows on from the outro's G
// chord.
//
//   pos  pattern  part         chords            what plays
//   1    0        intro        Am  F  C  G       pad chords, arpeggios, hats enter
//   2    1        groove       Am  F  C  G       + drums and bass
//   3    2        theme        Am  F  C  G       + lead: the theme
//   4    3        answer       Am  F  C  G       lead: the answer
//   5    4        bridge       F   G  Em Am      lead climbs
//   6    5        bridge 2     F   G  C  E       higher, fill into
//   7    6        breakdown    Am  F  C  G       pads, half-note bass, open hats
//   8    7        build        F   G  E  E       long lead notes, snare roll
//   9..12 2..5    theme to bridge 2 again
//   13   8        outro        Am  F  C  G       theme's close, drums stop, lead fades
//
// Channel 1 drums (kick, snare, hats, kick with crash), channel 2 bass,
// channel 3 lead or pad chords, channel 4 arpeggios written out as notes, one
// chord tone a row.
#pragma once

#include "module.h"

Module ComposeAfterglow();
