/*
 * Turns a module described in memory into file bytes and gives the tests a machine that runs in
 * the directory holding them. A test fills a FixtureModule, passes its Bytes to WriteFixture and
 * starts the PC with PowerOnIn. The signature picks the short or the long layout, and the offsets
 * follow from it. Files stay from one power-on to the next, as the directory lasts until the
 * program exits.
 */
#include "fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "music/player.h"

namespace {

// High byte first: 0x0123 is stored as 01 23.
void PutWord(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = uint8_t(value >> 8);
  out[at + 1] = uint8_t(value);
}

struct DirectoryRemover {
  std::filesystem::path path;
  ~DirectoryRemover() {
    std::error_code ignored;
    // The error_code form does not throw, which would end the program from a destructor.
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

// The sample number is split over two bytes. Sample 17, period 428 (0x1AC) and effect 12 give 11
// AC 1C, then the parameter.
void FixtureModule::SetNote(int pattern, int row, int channel, FixtureNote note) {
  uint8_t* bytes = patterns[size_t(pattern)].data() + 16 * row + 4 * (channel - 1);
  bytes[0] = uint8_t((note.sample & 0x10) | (note.period >> 8 & 0x0F));
  bytes[1] = uint8_t(note.period);
  bytes[2] = uint8_t((note.sample & 0x0F) << 4 | (note.effect & 0x0F));
  bytes[3] = note.parameter;
}

bool FixtureModule::FifteenInstruments() const {
  return !(signature.compare(0, 2, "M.") == 0 || signature.compare(0, 2, "FL") == 0);
}

uint32_t FixtureModule::SampleDataOffset() const {
  return (FifteenInstruments() ? 600u : 1084u) + 1024u * uint32_t(patterns.size());
}

// Needs a signature of at least four characters and, in the short layout, at least one pattern, as
// offset 1080 lies inside the first.
std::vector<uint8_t> FixtureModule::Bytes() const {
  const bool short_layout = FifteenInstruments();
  const int count = short_layout ? 15 : 31;
  const size_t song_at = short_layout ? 470 : 950;
  // Header and patterns are filled in place; sample data is appended behind them.
  std::vector<uint8_t> out(SampleDataOffset(), 0);
  std::copy_n("fixture", 7, out.begin());
  for (int s = 1; s <= count; ++s) {
    const size_t at = 20 + 30 * size_t(s - 1);
    PutWord(out, at + 22, samples[size_t(s)].words);
    out[at + 25] = samples[size_t(s)].volume;
    PutWord(out, at + 26, samples[size_t(s)].repeat_start);
    PutWord(out, at + 28, samples[size_t(s)].repeat_length);
  }
  out[song_at] = song_length;
  out[song_at + 1] = 127;
  std::copy(order.begin(), order.end(), out.begin() + long(song_at + 2));
  const size_t patterns_at = short_layout ? 600 : 1084;
  for (size_t p = 0; p < patterns.size(); ++p) {
    std::copy(patterns[p].begin(), patterns[p].end(), out.begin() + long(patterns_at + 1024 * p));
  }
  // In the short layout these bytes fall into pattern 0 (row 30, channel 1).
  std::copy_n(signature.begin(), 4, out.begin() + 1080);
  for (int s = 1; s <= count; ++s) {
    const uint32_t length = 2u * samples[size_t(s)].words;
    for (uint32_t i = 0; i < length; ++i) out.push_back(uint8_t(FixtureByte(s, i)));
  }
  return out;
}

std::filesystem::path FixtureDirectory() {
  static const DirectoryRemover directory{std::filesystem::temp_directory_path() /
                                          ("vok_music_" + std::to_string(::getpid()))};
  // Repeated on each call; an existing directory is no error.
  std::filesystem::create_directories(directory.path);
  return directory.path;
}

void WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(FixtureDirectory() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PowerOnIn(uint32_t heap_bytes, uint16_t blaster_base, pc::Host* host) {
  pc::MachineConfig config;
  config.heap_bytes = heap_bytes;
  config.blaster_base = blaster_base;
  config.directory = FixtureDirectory();
  pc::PowerOn(config, host);
  ResetMusicState();
}
