/*
 * Turns the text of a tune into pattern cells. Line and Drums walk a string while counting rows,
 * one token or one character a row, and hand what they find to Note and Effect, which write
 * through Cell. There are no error returns: a slip goes to Fail, which prints a message and ends
 * the program with status 1.
 */
#include "pattern_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tracker {

namespace {

// A drum the kit has.
uint8_t Sample(uint8_t sample, std::string_view text) {
  // 0 is tested at the hit, not when the kit is built, so a kit may lack drums its strings never
  // name.
  if (sample == 0) Fail("a drum the kit has not", text);
  return sample;
}

}  // namespace

[[noreturn]] void Fail(std::string_view what, std::string_view text) {
  std::fprintf(stderr, "composer: %.*s: \"%.*s\"\n", int(what.size()), what.data(),
               int(text.size()), text.data());
  std::exit(1);
}

uint16_t Period(std::string_view name) {
  static constexpr std::string_view kNames[] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                "F#", "G-", "G#", "A-", "A#", "B-"};
  if (name.size() == 3 && name[2] >= '1' && name[2] <= '3') {
    for (int semitone = 0; semitone < 12; ++semitone) {
      if (name.substr(0, 2) == kNames[semitone]) {
        // "A-2" is semitone 9 of the second octave: 12 * 1 + 9 = 21, and kPeriods[21] is 254.
        return kPeriods[size_t(12 * (name[2] - '1') + semitone)];
      }
    }
  }
  Fail("not a note", name);
}

ModNote& Cell(ModPattern& pattern, int row, int channel) {
  return pattern.rows[size_t(row)][size_t(channel)];
}

// Leaves the effect fields alone, so note and effect can be set in either order; a second note
// replaces the first silently.
void Note(ModPattern& pattern, int row, int channel, uint8_t sample, std::string_view name) {
  ModNote& cell = Cell(pattern, row, channel);
  cell.period = Period(name);
  cell.sample = sample;
}

void Effect(ModPattern& pattern, int row, int channel, uint8_t effect, uint8_t parameter) {
  ModNote& cell = Cell(pattern, row, channel);
  // Effect 0 with parameter 0 counts as an empty slot; 0xC with 0, the silence of "^^^", counts as
  // taken.
  if (cell.effect != 0 || cell.parameter != 0) Fail("two effects in one cell", "");
  cell.effect = effect;
  cell.parameter = parameter;
}

void Line(ModPattern& pattern, int channel, int first_row, uint8_t sample, std::string_view text) {
  int row = first_row;
  while (!text.empty()) {
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (token.empty()) continue;
    if (row >= kRowsPerPattern) Fail("line runs past the pattern", token);
    if (token == "^^^") {
      Effect(pattern, row, channel, 0xC, 0);
    } else if (token != "...") {
      Note(pattern, row, channel, sample, token);
    }
    ++row;
  }
}

void Drums(ModPattern& pattern, const DrumKit& kit, int first_row, std::string_view text) {
  int row = first_row;
  for (char c : text) {
    if (c == ' ') continue;
    if (row >= kRowsPerPattern) Fail("drums run past the pattern", text);
    // The synth computes the drum waves at the rate of C-3, so at this pitch they sound as made.
    constexpr std::string_view hit = "C-3";
    switch (c) {
      case 'K':
        Note(pattern, row, kit.channel, Sample(kit.kick, text), hit);
        break;
      case 'S':
        Note(pattern, row, kit.channel, Sample(kit.snare, text), hit);
        break;
      case 's':
        Note(pattern, row, kit.channel, Sample(kit.snare, text), hit);
        Effect(pattern, row, kit.channel, 0xC, 28);
        break;
      case 'H':
        Note(pattern, row, kit.channel, Sample(kit.hat, text), hit);
        break;
      case 'O':
        Note(pattern, row, kit.channel, Sample(kit.open_hat, text), hit);
        break;
      case 'C':
        Note(pattern, row, kit.channel, Sample(kit.kick_crash, text), hit);
        break;
      case '.':
        break;
      default:
        Fail("not a drum", text);
    }
    ++row;
  }
}

ModSample Named(ModSample sample, std::string_view name, uint8_t volume) {
  sample.name = name;
  sample.volume = volume;
  return sample;
}

}  // namespace tracker
