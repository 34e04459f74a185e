/*
 * Composes a short tune of five patterns over six positions and returns it as the bytes of a
 * module file. StarterSong gathers patterns, orders and samples; each pattern starts from Backing,
 * then gets its drums and, apart from the intro, a lead on the channel the pads also use. The
 * sample numbers are this song's own and differ from those in song.cpp, so drum strings must go
 * with the kit below.
 */
#include "starter_song.h"

#include <array>
#include <string_view>

#include "chords.h"
#include "pattern_text.h"
#include "synth.h"

namespace {

using namespace tracker;

// Sample numbers.
constexpr uint8_t kKick = 1;
constexpr uint8_t kSnare = 2;
constexpr uint8_t kHat = 3;
constexpr uint8_t kBass = 4;
constexpr uint8_t kLead = 5;
constexpr uint8_t kPluck = 6;
constexpr uint8_t kPadMajor = 7;
constexpr uint8_t kPadMinor = 8;

// The two zeros say there is no open hat and no kick with crash: an 'O' or 'C' in a drum string
// stops the composer.
constexpr DrumKit kKit{kDrums, kKick, kSnare, kHat, 0, 0};

constexpr Progression kVerse{kG, kEm, kC, kD};
constexpr Progression kAnswer{kC, kD, kBm, kEm};
constexpr Progression kOutro{kC, kD, kG, kD};

enum class BassStyle { kNone, kOctaves, kHalves };

// Bass and arpeggios of a progression; pads too when asked.
ModPattern Backing(const Progression& chords, BassStyle style, bool pads) {
  // The arpeggio climbs and falls over six rows, across the bar's sixteen.
  constexpr int kUpDown[6] = {0, 1, 2, 3, 2, 1};
  ModPattern pattern;
  // The arpeggio's index counts rows from the start of the pattern, not of the bar, so the figure
  // runs across bar lines: bar 2 starts at row 16, 16 % 6 = 4, and opens on chord tone 2.
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& chord = chords[size_t(bar)];
    const int first = bar * kBar_rows;
    for (int row = 0; row < kBar_rows; ++row)
      Note(pattern, first + row, kArp, kPluck, chord.arpeggio[size_t(kUpDown[(first + row) % 6])]);
    if (style == BassStyle::kOctaves) {  // R . O . R . O . ...
      // row is even, so row % 4 is 0 on the beat, for the low note, and 2 between beats, for the
      // high one.
      for (int row = 0; row < kBar_rows; row += 2)
        Note(pattern, first + row, kBassChannel, kBass, row % 4 ? chord.bass_high : chord.bass);
    } else if (style == BassStyle::kHalves) {
      for (int row : {0, 8}) Note(pattern, first + row, kBassChannel, kBass, chord.bass);
    }
    if (pads) Note(pattern, first, kTop, chord.major ? kPadMajor : kPadMinor, chord.pad);
  }
  return pattern;
}

constexpr std::string_view kBeat = "K.H.S.HKK.H.S.H.";
constexpr std::string_view kBeatOpen = "K...S.HKK.H.S.H.";
// The s hits play at volume 28 against the snare's own 50, so the last four rows alternate loud
// and soft.
constexpr std::string_view kFill = "K.H.S.HKK.S.SsSs";

void Beats(ModPattern& pattern, std::string_view bar1, std::string_view bar4) {
  Drums(pattern, kKit, 0, bar1);
  Drums(pattern, kKit, 16, kBeat);
  Drums(pattern, kKit, 32, kBeat);
  Drums(pattern, kKit, 48, bar4);
}

ModPattern Intro() {
  ModPattern pattern = Backing(kVerse, BassStyle::kNone, true);
  // Speed 5 holds for the whole song, as no later pattern sets it.
  Effect(pattern, 0, kDrums, 0xF, 5);
  Drums(pattern, kKit, 32, "H.H.H.H.H.H.H.H.");
  Drums(pattern, kKit, 48, "H.H.H.H.H.HHH.HH");
  return pattern;
}

ModPattern Theme() {
  ModPattern pattern = Backing(kVerse, BassStyle::kOctaves, false);
  Beats(pattern, kBeatOpen, kBeat);
  Line(pattern, kTop, 0, kLead,
       "D-3 ... G-3 ... ... ... F#3 ... G-3 ... A-3 ... B-3 ... ... ... "
       "G-3 ... ... ... E-3 ... ... ... B-2 ... ... ... E-3 ... G-3 ... "
       "E-3 ... ... ... C-3 ... E-3 ... G-3 ... ... ... E-3 ... C-3 ... "
       "D-3 ... ... ... ... ... ... ... F#3 ... E-3 ... D-3 ... A-2 ...");
  return pattern;
}

ModPattern Answer() {
  ModPattern pattern = Backing(kAnswer, BassStyle::kOctaves, false);
  Beats(pattern, kBeat, kFill);
  // The looping lead is silenced at row 60; both patterns that follow this one in the orders bring
  // it back at row 0.
  Line(pattern, kTop, 0, kLead,
       "E-3 ... ... ... G-3 ... ... ... E-3 ... D-3 ... C-3 ... ... ... "
       "D-3 ... ... ... F#3 ... ... ... A-3 ... ... ... F#3 ... ... ... "
       "F#3 ... ... ... D-3 ... ... ... B-2 ... ... ... D-3 ... F#3 ... "
       "E-3 ... ... ... ... ... ... ... ... ... ... ... ^^^ ... ... ...");
  return pattern;
}

ModPattern Theme2() {
  ModPattern pattern = Backing(kVerse, BassStyle::kOctaves, false);
  Beats(pattern, kBeatOpen, kFill);
  Line(pattern, kTop, 0, kLead,
       "B-3 ... ... ... A-3 ... G-3 ... D-3 ... ... ... G-3 ... A-3 ... "
       "B-3 ... ... ... G-3 ... ... ... E-3 ... ... ... ... ... G-3 ... "
       "A-3 ... ... ... G-3 ... E-3 ... C-3 ... ... ... E-3 ... G-3 ... "
       "F#3 ... ... ... ... ... ... ... ... ... ... ... ^^^ ... ... ...");
  return pattern;
}

ModPattern Outro() {
  ModPattern pattern = Backing(kOutro, BassStyle::kHalves, false);
  Drums(pattern, kKit, 0, kBeatOpen);
  Drums(pattern, kKit, 16, kBeat);
  Drums(pattern, kKit, 32, "K.H.S.H.K.H.S.H.");
  Drums(pattern, kKit, 48, "K...............");
  Line(pattern, kTop, 0, kLead,
       "G-3 ... ... ... E-3 ... ... ... C-3 ... ... ... E-3 ... ... ... "
       "D-3 ... ... ... F#3 ... ... ... A-3 ... ... ... F#3 ... ... ... "
       "G-3");
  // At speed 5 this takes 2 on four ticks, 8 a row, so the lead's 42 is gone in the sixth row, row
  // 41. The pad note at row 48 brings its own sample volume with it.
  for (int row = 36; row < 48; ++row) Effect(pattern, row, kTop, 0xA, 0x02);
  // The last bar: the pad's D, which the intro's G follows.
  Note(pattern, 48, kTop, kPadMajor, kD.pad);
  return pattern;
}

}  // namespace

Module StarterSong() {
  Module module;
  module.title = "fresh ink";
  module.patterns = {Intro(), Theme(), Answer(), Theme2(), Outro()};
  // Pattern 2, the answer, is used twice, which costs one more order entry but no more pattern
  // data.
  module.orders = {0, 1, 2, 3, 2, 4};

  auto& samples = module.samples;
  samples[kKick - 1] = Named(MakeKick(), "kick", 64);
  samples[kSnare - 1] = Named(MakeSnare(), "snare", 50);
  samples[kHat - 1] = Named(MakeHat(false), "hat", 26);
  samples[kBass - 1] = Named(MakeBass(), "bass", 58);
  samples[kLead - 1] = Named(MakeLead(), "lead", 42);
  samples[kPluck - 1] = Named(MakePluck(), "pluck", 26);
  samples[kPadMajor - 1] = Named(MakePad(true), "pad major", 32);
  samples[kPadMinor - 1] = Named(MakePad(false), "pad minor", 32);

  // The names of the unused samples carry the credits, as trackers' did.
  constexpr std::string_view kCredits[] = {
      "fresh ink",   "a starter tune", "made by vok-kit", "", "4 channels, 31 samples",
      "all sounds made", "from scratch", "", "replace it with", "your issue's own",
      "song: music/vok.mod",
  };
  // Index kPadMinor is sample 9, the first after the used ones, so kPadMinor must stay the highest
  // sample number. The 11 credits reach sample 19; the names after that stay empty.
  for (size_t i = 0; i < std::size(kCredits); ++i) samples[kPadMinor + i].name = kCredits[i];
  return module;
}

std::vector<uint8_t> ComposeStarterSong() {
  return WriteModule(StarterSong());
}
