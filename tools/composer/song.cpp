/*
 * Builds a whole module in memory: nine patterns, the order they play in, and ten synthesised
 * samples whose last one is sized to fill the file to a fixed length. A pattern function starts
 * from Backing, which writes bass, arpeggios and perhaps pads, then lays drums, lead and effects
 * over it. Lead and pads share the channel kTop, so the patterns with a lead ask Backing for no
 * pads. Samples and patterns meet through the sample numbers below.
 */
#include "song.h"

#include <array>
#include <cstdio>
#include <cstdlib>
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
constexpr uint8_t kOpenHat = 4;
constexpr uint8_t kKickCrash = 5;
constexpr uint8_t kBass = 6;
constexpr uint8_t kLead = 7;
constexpr uint8_t kPluck = 8;
constexpr uint8_t kPadMinor = 9;
constexpr uint8_t kPadMajor = 10;

constexpr DrumKit kKit{kDrums, kKick, kSnare, kHat, kOpenHat, kKickCrash};

void Drums(ModPattern& pattern, int first_row, std::string_view text) {
  tracker::Drums(pattern, kKit, first_row, text);
}

constexpr Progression kVerse{kAm, kF, kC, kG};
constexpr Progression kBridge{kF, kG, kEm, kAm};
constexpr Progression kBridge2{kF, kG, kC, kE};
constexpr Progression kBuild{kF, kG, kE, kE};

enum class BassStyle { kNone, kGroove, kHalves, kEighths, kHold };

void Bass(ModPattern& pattern, int bar, const Chord& chord, BassStyle style) {
  const int first = bar * kBar_rows;
  switch (style) {
    case BassStyle::kNone:
      break;
    case BassStyle::kGroove:  // R . . R . . O . R . R . O . R .
      for (int row : {0, 3, 8, 10, 14}) Note(pattern, first + row, kBassChannel, kBass, chord.bass);
      for (int row : {6, 12}) Note(pattern, first + row, kBassChannel, kBass, chord.bass_high);
      break;
    case BassStyle::kHalves:
      for (int row : {0, 8}) Note(pattern, first + row, kBassChannel, kBass, chord.bass);
      break;
    case BassStyle::kEighths:
      for (int row = 0; row < kBar_rows; row += 2) {
        Note(pattern, first + row, kBassChannel, kBass, chord.bass);
      }
      break;
    case BassStyle::kHold:
      Note(pattern, first, kBassChannel, kBass, chord.bass);
      break;
  }
}

void Arpeggio(ModPattern& pattern, int bar, const Chord& chord) {
  for (int row = 0; row < kBar_rows; ++row) {
    Note(pattern, bar * kBar_rows + row, kArp, kPluck, chord.arpeggio[size_t(row % 4)]);
  }
}

// One note at the head of the bar is enough: the sample holds a whole chord and loops, so it
// sounds until the channel's next note. Minor and major need separate samples because their thirds
// differ.
void Pad(ModPattern& pattern, int bar, const Chord& chord) {
  Note(pattern, bar * kBar_rows, kTop, chord.major ? kPadMajor : kPadMinor, chord.pad);
}

// Bass and arpeggios of a progression; pads too when asked.
ModPattern Backing(const Progression& chords, BassStyle style, bool pads) {
  ModPattern pattern;
  for (int bar = 0; bar < 4; ++bar) {
    Bass(pattern, bar, chords[size_t(bar)], style);
    Arpeggio(pattern, bar, chords[size_t(bar)]);
    if (pads) Pad(pattern, bar, chords[size_t(bar)]);
  }
  return pattern;
}

// Sixteen characters make one bar. A longer string would run on into the next bar's rows.
constexpr std::string_view kGroove = "K.H.S.H.K.K.S.H.";
constexpr std::string_view kCrashIn = "C...S.H.K.K.S.H.";
constexpr std::string_view kFill = "K.H.S.H.K.S.SSSS";
constexpr std::string_view kFillLight = "K.H.S.H.K.K.S.ss";

void Grooves(ModPattern& pattern, std::string_view bar1, std::string_view bar4) {
  Drums(pattern, 0, bar1);
  Drums(pattern, 16, kGroove);
  Drums(pattern, 32, kGroove);
  Drums(pattern, 48, bar4);
}

ModPattern Intro() {
  ModPattern pattern = Backing(kVerse, BassStyle::kNone, true);
  // Sets the speed to 6 ticks a row. No other pattern sets it, so the song relies on the intro
  // being played first.
  Effect(pattern, 0, kDrums, 0xF, 6);
  Drums(pattern, 32, "H.H.H.H.H.H.H.H.");
  Drums(pattern, 48, "H.H.H.H.H.H.H.O.");
  return pattern;
}

ModPattern Groove() {
  ModPattern pattern = Backing(kVerse, BassStyle::kGroove, true);
  Grooves(pattern, kCrashIn, kFill);
  return pattern;
}

ModPattern Theme() {
  ModPattern pattern = Backing(kVerse, BassStyle::kGroove, false);
  Grooves(pattern, kCrashIn, kGroove);
  // The four literals join into one string of 64 tokens, a bar each. The space that ends a literal
  // is needed: without it "..." and "C-3" would fuse into one token, which Period rejects.
  Line(pattern, kTop, 0, kLead,
       "E-3 ... ... ... ... ... D-3 ... C-3 ... ... ... D-3 ... E-3 ... "
       "C-3 ... ... ... ... ... A-2 ... C-3 ... ... ... F-3 ... ... ... "
       "E-3 ... ... ... ... ... ... ... G-3 ... ... ... E-3 ... D-3 ... "
       "D-3 ... ... ... ... ... ... ... B-2 ... ... ... G-2 ... B-2 ...");
  return pattern;
}

ModPattern Answer() {
  ModPattern pattern = Backing(kVerse, BassStyle::kGroove, false);
  Grooves(pattern, kGroove, kFillLight);
  // The lead sample loops and would sound on, so "^^^" at row 62 silences it before the pattern
  // ends.
  Line(pattern, kTop, 0, kLead,
       "E-3 ... ... ... A-3 ... ... ... G-3 ... E-3 ... D-3 ... E-3 ... "
       "F-3 ... ... ... ... ... E-3 ... C-3 ... ... ... A-2 ... ... ... "
       "G-3 ... ... ... ... ... F-3 ... E-3 ... ... ... C-3 ... D-3 ... "
       "B-2 ... ... ... D-3 ... ... ... C-3 ... B-2 ... ... ... ^^^ ...");
  return pattern;
}

ModPattern Bridge() {
  ModPattern pattern = Backing(kBridge, BassStyle::kGroove, false);
  Grooves(pattern, kCrashIn, kGroove);
  Line(pattern, kTop, 0, kLead,
       "A-2 ... C-3 ... F-3 ... ... ... E-3 ... ... ... C-3 ... ... ... "
       "B-2 ... D-3 ... G-3 ... ... ... F-3 ... ... ... D-3 ... ... ... "
       "G-3 ... ... ... ... ... E-3 ... B-2 ... ... ... E-3 ... ... ... "
       "C-3 ... ... ... B-2 ... ... ... A-2 ... ... ... ... ... ^^^ ...");
  return pattern;
}

ModPattern Bridge2() {
  ModPattern pattern = Backing(kBridge2, BassStyle::kGroove, false);
  Grooves(pattern, kGroove, kFill);
  // No "^^^" here: the last E-3 rings until row 0 of the next pattern, where the breakdown's pad
  // or the outro's lead takes over the channel.
  Line(pattern, kTop, 0, kLead,
       "A-2 ... C-3 ... F-3 ... ... ... A-3 ... ... ... G-3 ... F-3 ... "
       "G-3 ... ... ... ... ... F-3 ... D-3 ... ... ... B-2 ... ... ... "
       "C-3 ... ... ... E-3 ... ... ... G-3 ... ... ... E-3 ... ... ... "
       "B-2 ... ... ... G#2 ... ... ... B-2 ... ... ... E-3 ... ... ...");
  return pattern;
}

ModPattern Breakdown() {
  ModPattern pattern = Backing(kVerse, BassStyle::kHalves, true);
  Drums(pattern, 0, "C...............");
  // Starts at the second bar, since another hit on this channel would cut off the crash.
  for (int bar = 1; bar < 4; ++bar) Drums(pattern, bar * kBar_rows, "..O...O...O...O.");
  return pattern;
}

ModPattern Build() {
  ModPattern pattern = Backing(kBuild, BassStyle::kEighths, false);
  Drums(pattern, 0, "K...K...K...K...");
  Drums(pattern, 16, "K.H.K.H.K.H.K.H.");
  // The snare roll: eighths, then sixteenths, growing louder.
  for (int row = 32; row < 64; row += row < 48 ? 2 : 1) {
    Note(pattern, row, kDrums, kSnare, "C-3");
    // Volume goes from 16 at row 32 through 40 at row 48 to 16 + 93 / 2 = 62 at row 63, under the
    // limit of 64.
    Effect(pattern, row, kDrums, 0xC, uint8_t(16 + (row - 32) * 3 / 2));
  }
  Line(pattern, kTop, 0, kLead,
       "C-3 ... ... ... ... ... ... ... A-2 ... ... ... ... ... ... ... "
       "D-3 ... ... ... ... ... ... ... B-2 ... ... ... ... ... ... ... "
       "B-2 ... ... ... ... ... ... ... E-3 ... ... ... ... ... ... ... "
       "G#3 ... ... ... ... ... ... ... ... ... ... ... ... ... ^^^ ...");
  return pattern;
}

ModPattern Outro() {
  ModPattern pattern = Backing(kVerse, BassStyle::kGroove, false);
  Drums(pattern, 0, kCrashIn);
  Drums(pattern, 16, kGroove);
  Drums(pattern, 32, kFillLight);
  Drums(pattern, 48, "C...............");
  Line(pattern, kTop, 0, kLead,
       "E-3 ... ... ... ... ... D-3 ... C-3 ... ... ... D-3 ... E-3 ... "
       "C-3 ... ... ... ... ... A-2 ... C-3 ... ... ... F-3 ... ... ... "
       "E-3 ... ... ... ... ... ... ... D-3 ... ... ... C-3 ... ... ... "
       "B-2 ... ... ...");
  // The text above stops after 52 tokens, so the slide starts on the row after it, with no "^^^"
  // to clash with in Effect. In ProTracker's terms the slide takes 1 on each tick but a row's
  // first, 5 a row at speed 6, so the lead's 44 reaches 0 in the ninth row, row 60.
  for (int row = 52; row < 64; ++row) Effect(pattern, row, kTop, 0xA, 0x01);
  // The last bar's bass holds its G into the intro.
  for (int row = 48; row < 64; ++row) Cell(pattern, row, kBassChannel) = ModNote{};
  // kHold writes just the bar's first row, so the groove notes from Backing have to be cleared
  // before this call, not after.
  Bass(pattern, 3, kG, BassStyle::kHold);
  return pattern;
}

}  // namespace

Module ComposeAfterglow() {
  Module module;
  module.title = "afterglow";
  module.patterns = {Intro(),   Groove(),    Theme(), Answer(), Bridge(),
                     Bridge2(), Breakdown(), Build(), Outro()};
  // These are indexes into the pattern list above, so moving a pattern there means renumbering
  // here.
  module.orders = {0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 8};

  auto& samples = module.samples;
  samples[kKick - 1] = Named(MakeKick(), "kick", 64);
  samples[kSnare - 1] = Named(MakeSnare(), "snare", 56);
  samples[kHat - 1] = Named(MakeHat(false), "hat", 30);
  samples[kOpenHat - 1] = Named(MakeHat(true), "open hat", 26);
  samples[kBass - 1] = Named(MakeBass(), "bass", 60);
  samples[kLead - 1] = Named(MakeLead(), "lead", 44);
  samples[kPluck - 1] = Named(MakePluck(), "pluck", 30);
  samples[kPadMinor - 1] = Named(MakePad(false), "pad minor", 34);
  samples[kPadMajor - 1] = Named(MakePad(true), "pad major", 34);

  // The kick with crash takes what is left of the file's 100368 bytes.
  size_t used = kHeaderSize_bytes + kPatternSize_bytes * module.patterns.size();
  // The kick with crash is still empty and adds 0; the other samples must already be in place.
  for (const ModSample& sample : samples) used += sample.data.size();
  // Header and patterns take 1084 + 9 * 1024 = 10300 bytes and the other nine samples 47400, which
  // leaves 42668, about 2.6 s at C-3. The others must stay within the total, as the subtraction is
  // unsigned. What is left is even, so Quantise adds no padding byte.
  samples[kKickCrash - 1] = Named(MakeKickCrash(kModuleSize_bytes - used), "kick + crash", 60);

  // The names of the unused samples carry the credits, as trackers' did.
  constexpr std::string_view kCredits[] = {
      "afterglow",
      "by halfnote",
      "for VOK issue #6",
      "june 1994",
      "",
      "4 channels, 31 samples",
      "all sounds made",
      "from scratch",
      "",
      "greets to the",
      "VOK staff",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
  };
  // Sample numbers count from 1 and the array from 0, so index kPadMajor is sample 11, the first
  // unused one. The loop runs to the last sample and needs 21 credits, blank ones included.
  for (size_t s = kPadMajor; s < samples.size(); ++s) samples[s].name = kCredits[s - kPadMajor];
  return module;
}
