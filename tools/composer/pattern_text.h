#pragma once
// Writing a tune into patterns from text, for the composer's songs: a note
// a row ("E-3", sharps as "C#2", C-1..B-3), "..." for nothing and "^^^" to
// silence the channel; drums one character a row. A slip in a tune (a note
// that is not one, two effects in one cell, a line past the pattern) stops
// the composer with a message.
#include <cstdint>
#include <string_view>

#include "module.h"

namespace tracker {

[[noreturn]] void Fail(std::string_view what, std::string_view text);
uint16_t Period(std::string_view name);
ModNote& Cell(ModPattern& pattern, int row, int channel);
void Note(ModPattern& pattern, int row, int channel, uint8_t sample, std::string_view name);
void Effect(ModPattern& pattern, int row, int channel, uint8_t effect, uint8_t parameter);
// One token a row from first_row on.
void Line(ModPattern& pattern, int channel, int first_row, uint8_t sample, std::string_view text);

// The samples of the drum channel (0: the song has none).
struct DrumKit {
  int channel = 0;
  uint8_t kick = 0, snare = 0, hat = 0, open_hat = 0, kick_crash = 0;
};
// One character a row: K kick, S snare, s soft snare, H hat, O open hat,
// C kick with crash, . nothing; spaces are skipped.
void Drums(ModPattern& pattern, const DrumKit& kit, int first_row, std::string_view text);

ModSample Named(ModSample sample, std::string_view name, uint8_t volume);

}  // namespace tracker
