// The song's instruments, synthesised as signed 8-bit samples at full scale.
// Pitched samples hold whole cycles of a fixed length: 32 bytes for the lead,
// the pluck and the pads (note C-2 sounds C4, 261.6 Hz) and 128 bytes for the
// bass (C-2 sounds C2). The drums are made for note C-3 (16726 bytes per
// second). Our player steps through them at about 4716 Hz with no
// interpolation, so the pitched sounds keep their energy below about 2 kHz
// and the noises are short. The noise generator has a fixed seed per sound:
// the output is the same on every run.
#pragma once

#include <cstddef>

#include "module.h"

ModSample MakeKick();
ModSample MakeSnare();
ModSample MakeHat(bool open);
// A kick with a crash cymbal over it, length_bytes long (even).
ModSample MakeKickCrash(size_t length_bytes);
ModSample MakeBass();
ModSample MakeLead();
ModSample MakePluck();
ModSample MakePad(bool major);
