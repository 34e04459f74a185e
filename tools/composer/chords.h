#pragma once
// The chords the composer's songs are built on, and the channels both songs
// give their parts: each chord's bass root (and an octave up), four tones
// for the arpeggio (low to high, around the pluck's C-2), and the root of
// the pad sample, major or minor.
#include <array>
#include <string_view>

inline constexpr int kBar_rows = 16;  // four beats of four rows

inline constexpr int kDrums = 0;
inline constexpr int kBassChannel = 1;
inline constexpr int kTop = 2;  // lead or pads
inline constexpr int kArp = 3;

struct Chord {
  std::string_view bass;       // root, low octave
  std::string_view bass_high;  // root an octave up
  std::array<std::string_view, 4> arpeggio;
  std::string_view pad;  // root of the pad sample
  bool major;
};

inline constexpr Chord kAm{"A-1", "A-2", {"A-1", "C-2", "E-2", "A-2"}, "A-1", false};
inline constexpr Chord kBm{"B-1", "B-2", {"F#1", "B-1", "D-2", "F#2"}, "B-1", false};
inline constexpr Chord kC{"C-2", "C-3", {"G-1", "C-2", "E-2", "G-2"}, "C-2", true};
inline constexpr Chord kD{"D-2", "D-3", {"F#1", "A-1", "D-2", "F#2"}, "D-2", true};
inline constexpr Chord kE{"E-1", "E-2", {"G#1", "B-1", "E-2", "G#2"}, "E-1", true};
inline constexpr Chord kEm{"E-1", "E-2", {"G-1", "B-1", "E-2", "G-2"}, "E-1", false};
inline constexpr Chord kF{"F-1", "F-2", {"A-1", "C-2", "F-2", "A-2"}, "F-1", true};
inline constexpr Chord kG{"G-1", "G-2", {"G-1", "B-1", "D-2", "G-2"}, "G-1", true};

using Progression = std::array<Chord, 4>;
