/*
 * Writes a song as the bytes of a four-channel "M.K." module, and checks such bytes against what
 * the player accepts. Both directions rely on the same layout: a fixed header, then the patterns,
 * then the sample data with nothing in between, so each part's place follows from the sizes before
 * it. The checker works from the bytes alone, which lets it judge the writer's output and foreign
 * files alike. It gathers problems instead of stopping at the first, and an empty list means that
 * no rule was broken.
 */
#include "module.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

// Text longer than its field is cut, and shorter text leaves the zeros already there. A text that
// fills the field has no terminating zero.
void PutText(std::vector<uint8_t>& bytes, size_t offset, const std::string& text, size_t size) {
  for (size_t i = 0; i < size && i < text.size(); ++i) bytes[offset + i] = uint8_t(text[i]);
}

// Words in a module are stored high byte first, whatever the host's order.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes[offset] = uint8_t(value >> 8);
  bytes[offset + 1] = uint8_t(value & 0xFF);
}

uint16_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint16_t(bytes[offset] << 8 | bytes[offset + 1]);
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // A longer message is cut to 199 characters. The arguments must match the format's specifiers,
  // as with printf.
  char line[200] = {};
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

bool IsStandardPeriod(uint16_t period) {
  return std::find(kPeriods.begin(), kPeriods.end(), period) != kPeriods.end();
}

// The effects our sequencer plays the way other trackers do.
std::string EffectProblem(uint8_t effect, uint8_t parameter, int song_length) {
  // The texts leave out the parameter, because CheckModule counts equal texts as one fault. The
  // effect must be 0..15, as it also indexes the names below.
  switch (effect) {
    case 0x0:
      return parameter == 0 ? "" : "effect 0 (arpeggio) with a parameter";
    case 0x1:
    case 0x2:
      return "";
    case 0xA:
      // A slide goes either up or down: 0x30 and 0x03 pass, 0x35 does not.
      return (parameter & 0x0F) != 0 && (parameter & 0xF0) != 0
                 ? "volume slide with both nibbles set"
                 : "";
    case 0xB:
      // Positions count from 0, so in a song of 10 the last valid target is 9.
      return parameter < song_length ? "" : "position jump beyond the song";
    case 0xC:
      return parameter <= 64 ? "" : "set volume above 64";
    case 0xD:
      return parameter == 0 ? "" : "pattern break to a row other than 0";
    case 0xF:
      return parameter >= 1 && parameter <= 0x1F ? "" : "set speed outside 01..1F (tempo)";
    default: {
      constexpr const char* kNames[16] = {"arpeggio",
                                          "portamento up",
                                          "portamento down",
                                          "tone portamento",
                                          "vibrato",
                                          "tone portamento and volume slide",
                                          "vibrato and volume slide",
                                          "tremolo",
                                          "panning",
                                          "sample offset",
                                          "volume slide",
                                          "position jump",
                                          "set volume",
                                          "pattern break",
                                          "extended (Exy)",
                                          "set speed"};
      return Format("effect %X (%s), which the player does not play", effect, kNames[effect]);
    }
  }
}

}  // namespace

std::vector<uint8_t> WriteModule(const Module& module) {
  // The size is exact and the buffer starts as zeros, so fields that are not written below, such
  // as the unused end of the order table, read as 0.
  size_t size = kHeaderSize_bytes + kPatternSize_bytes * module.patterns.size();
  for (const ModSample& sample : module.samples) size += sample.data.size();
  std::vector<uint8_t> bytes(size, 0);

  PutText(bytes, 0, module.title, 20);
  for (int s = 0; s < kSampleCount; ++s) {
    const ModSample& sample = module.samples[s];
    // A sample header takes 30 bytes: 22 for the name, 2 for the length, 1 each for finetune and
    // volume, 2 each for loop start and loop length. The title's 20 bytes come first.
    const size_t header = 20 + 30 * size_t(s);
    PutText(bytes, header, sample.name, 22);
    // The length is in words, so the data needs an even number of bytes. With an odd one the
    // length would round down while the copy below still writes every byte, and later samples
    // would be read one byte off.
    PutWord(bytes, header + 22, uint16_t(sample.data.size() / 2));
    bytes[header + 24] = 0;  // finetune
    bytes[header + 25] = sample.volume;
    PutWord(bytes, header + 26, sample.loop_start_words);
    PutWord(bytes, header + 28, sample.loop_length_words);
  }
  bytes[950] = uint8_t(module.orders.size());
  bytes[951] = 0;  // restart at the first position
  // The order table spans offsets 952 to 1079, room for 128 entries; the signature follows
  // directly.
  std::copy(module.orders.begin(), module.orders.end(), bytes.begin() + 952);
  PutText(bytes, 1080, "M.K.", 4);

  size_t offset = kHeaderSize_bytes;
  for (const ModPattern& pattern : module.patterns) {
    for (const auto& row : pattern.rows) {
      for (const ModNote& note : row) {
        // The sample number is split over two bytes: sample 0x15 with period 428 (0x1AC), effect C
        // and parameter 0x20 becomes 11 AC 5C 20. The period must fit 12 bits, or it would spill
        // into the sample's bits.
        bytes[offset] = uint8_t((note.sample & 0x10) | (note.period >> 8));
        bytes[offset + 1] = uint8_t(note.period & 0xFF);
        bytes[offset + 2] = uint8_t((note.sample & 0x0F) << 4 | (note.effect & 0x0F));
        bytes[offset + 3] = note.parameter;
        offset += 4;
      }
    }
  }
  for (const ModSample& sample : module.samples) {
    std::copy(sample.data.begin(), sample.data.end(), bytes.begin() + long(offset));
    offset += sample.data.size();
  }
  return bytes;
}

std::vector<std::string> CheckModule(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> problems;
  if (bytes.size() > size_t(kMaxModuleSize_bytes)) {
    problems.push_back(Format("size is %zu bytes, at most %d (two embedded items of %d)",
                              bytes.size(), kMaxModuleSize_bytes, kMaxItemBytes));
  }
  // Everything below reads the header at fixed offsets, so a shorter file ends the check here.
  if (bytes.size() < size_t(kHeaderSize_bytes)) {
    problems.push_back("too short for the header");
    return problems;
  }
  if (std::string_view(reinterpret_cast<const char*>(&bytes[1080]), 4) != "M.K.") {
    problems.push_back("signature at offset 1080 is not \"M.K.\"");
  }
  const int song_length = bytes[950];
  if (song_length < 1 || song_length > 128) {
    problems.push_back(Format("song length %d is outside 1..128", song_length));
  }
  // The file does not store its number of patterns; it is the highest order entry plus one. All
  // 128 entries count, even those past the song's length: orders 0, 1, 3 mean four patterns. A
  // stored pattern above the highest entry would therefore be taken for sample data.
  int pattern_count = 0;
  for (int k = 0; k < 128; ++k) {
    const int pattern = bytes[952 + k];
    if (pattern >= 128)
      problems.push_back(Format("order entry %d is %d, not below 128", k, pattern));
    pattern_count = std::max(pattern_count, pattern + 1);
  }

  // Indexed by sample number from 1, as notes name samples; 0 in a note means no sample.
  std::array<bool, kSampleCount + 1> has_data{};
  size_t data_offset = kHeaderSize_bytes + size_t(kPatternSize_bytes) * size_t(pattern_count);
  for (int s = 1; s <= kSampleCount; ++s) {
    const size_t header = 20 + 30 * size_t(s - 1);
    const int words = Word(bytes, header + 22);
    const int finetune = bytes[header + 24];
    const int volume = bytes[header + 25];
    const int repeat_start = Word(bytes, header + 26);
    const int repeat_length = Word(bytes, header + 28);
    if (finetune != 0) problems.push_back(Format("sample %d: finetune %d, not 0", s, finetune));
    if (volume > 64) problems.push_back(Format("sample %d: volume %d above 64", s, volume));
    // A length of 0 is an unused slot and passes.
    if (words == 1 || words == 2 || words >= 32768) {
      problems.push_back(Format("sample %d: length of %d words, which our loader drops", s, words));
    }
    if (repeat_length <= 1) {
      // Only 0/1 is accepted for a sample without a loop, and this holds for empty slots too.
      if (repeat_start != 0 || repeat_length != 1) {
        problems.push_back(
            Format("sample %d: one-shot repeat %d/%d, not 0/1", s, repeat_start, repeat_length));
      }
    } else if (repeat_start == 0 || repeat_start + repeat_length > words ||
               2 * (repeat_start + repeat_length) < 10) {
      problems.push_back(Format("sample %d: loop %d/%d does not fit a sample of %d words", s,
                                repeat_start, repeat_length, words));
    }
    // The bounds test keeps a cut-off file from being read past its end.
    if (words > 0 && data_offset + 2 <= bytes.size() &&
        (bytes[data_offset] != 0 || bytes[data_offset + 1] != 0)) {
      problems.push_back(Format("sample %d: first word is not 0", s));
    }
    has_data[size_t(s)] = words > 2;
    // Moves on even past the end of the file, so the comparison after the loop catches missing
    // data as well as extra bytes.
    data_offset += 2 * size_t(words);
  }
  if (data_offset != bytes.size()) {
    problems.push_back(
        Format("patterns and samples end at %zu, the file at %zu", data_offset, bytes.size()));
  }

  // A fault of the notes is named once, with how often it comes and where
  // first: a song in a tracker's habits breaks one rule hundreds of times.
  std::vector<std::pair<std::string, std::string>> faults;  // (fault, where first)
  // Runs parallel to faults: counts[f] belongs to faults[f], so both must grow together.
  std::vector<int> counts;
  const auto fault = [&](const std::string& where, const std::string& what) {
    for (size_t f = 0; f < faults.size(); ++f) {
      if (faults[f].first == what) {
        ++counts[f];
        return;
      }
    }
    faults.push_back({what, where});
    counts.push_back(1);
  };
  for (int p = 0; p < pattern_count; ++p) {
    for (int row = 0; row < kRowsPerPattern; ++row) {
      for (int channel = 0; channel < kChannelCount; ++channel) {
        const size_t at = kHeaderSize_bytes + size_t(kPatternSize_bytes) * size_t(p) +
                          16 * size_t(row) + 4 * size_t(channel);
        // Notes past the end of a cut-off file are skipped; the size comparison above has already
        // reported it.
        if (at + 4 > bytes.size()) continue;
        const std::string where = Format("pattern %d row %d channel %d", p, row, channel + 1);
        const uint16_t period = uint16_t((bytes[at] & 0x0F) << 8 | bytes[at + 1]);
        // Joins the two halves of the number, at most 31, which keeps the index into has_data in
        // range.
        const int sample = (bytes[at] & 0x10) | bytes[at + 2] >> 4;
        const uint8_t effect = bytes[at + 2] & 0x0F;
        const uint8_t parameter = bytes[at + 3];
        if ((bytes[at] & 0xE0) != 0) fault(where, "bits 5..7 of a note set");
        if (period != 0 && !IsStandardPeriod(period)) {
          fault(where, Format("period %d is not a standard one (113..856)", period));
        }
        if (sample != 0 && !has_data[size_t(sample)]) {
          fault(where, Format("sample %d is empty", sample));
        }
        const std::string effect_problem = EffectProblem(effect, parameter, song_length);
        if (!effect_problem.empty()) fault(where, effect_problem);
      }
    }
  }
  for (size_t f = 0; f < faults.size(); ++f) {
    problems.push_back(faults[f].first +
                       (counts[f] == 1 ? ", at " : Format(": %d times, first at ", counts[f])) +
                       faults[f].second);
  }
  return problems;
}
