// Any file as a module: the loader, then a second of playback over what it
// loaded, must stay inside their tables and buffers and give back every
// byte of the heap. The input is laid over a small valid module from its
// sample headers on (XOR, longer inputs lengthen the file), so that
// mutations reach the header fields, the order table and the notes; its
// first byte also sets the heap's size, so that the memory checks fail at
// every stage.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fixture.h"
#include "music/render.h"
#include "pc/dos.h"

namespace {

std::vector<uint8_t> BaseModule() {
  FixtureModule module;
  module.patterns.resize(2);
  module.order = {0, 1, 0};
  module.song_length = 3;
  module.samples[1] = FixtureSample{300, 64, 10, 100};
  module.samples[2] = FixtureSample{1, 64, 0, 1};
  module.samples[3] = FixtureSample{100, 30, 0, 5};
  module.samples[4] = FixtureSample{200, 70, 90, 50};
  const FixtureNote notes[] = {{428, 1, 0x0C, 40},   {113, 3, 0x01, 2},   {856, 4, 0x02, 3},
                               {320, 0, 0x0A, 0x21}, {0, 2, 0x0F, 3},     {214, 1, 0x0D, 0},
                               {160, 4, 0x0B, 2},    {500, 3, 0x0A, 0x04}};
  int n = 0;
  for (int p = 0; p < 2; ++p) {
    for (int row = 0; row < 64; row += 3) {
      module.SetNote(p, row, 1 + row % 4, notes[n++ % 8]);
    }
  }
  return module.Bytes();
}

constexpr size_t kLaidFrom = 20;  // the title is not used

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> base = BaseModule();
  std::vector<uint8_t> bytes = base;
  bytes.resize(std::max(bytes.size(), kLaidFrom + size));
  for (size_t i = 0; i < size; ++i) bytes[kLaidFrom + i] ^= data[i];
  WriteFixture("fuzz.mod", bytes);
  PowerOnIn(size == 0 ? 560u * 1024u : 2048u + data[0] * 2048u);
  const uint32_t heap = pc::MaxAvail();
  RenderOptions options;
  options.limit_s = 1.0;
  std::vector<uint8_t> samples;
  const RenderResult result = RenderModule("fuzz.mod", options, samples);
  if (result.load_result > 2 || pc::MaxAvail() != heap) __builtin_trap();
  return 0;
}
