// Decoding speed of the five embedded items, and the sizes our encoder
// reaches on their inputs: ours (optimal parse), a greedy parse with its own
// code lengths, and the deflate stream of gzip -9 (less its 18 bytes of
// header and trailer). The sizes appear as counters, in bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedded/blobs.h"
#include "embedded/explode.h"
#include "host/read_file.h"
#include "implode/implode.h"

namespace {

// The item is held by reference, so the benchmarks decode the program's own blob rather than a
// copy.
struct Item {
  const char* name;
  const EmbeddedItem& item;
  uint16_t flags;
  std::filesystem::path input;
  size_t offset;
};

// The benchmarks pick an entry by its position, so their DenseRange(0, 4) has to match this table.
// Both music items come from one file, the second from byte 50184 on.
const Item kItems[] = {
    {"MusicBlob1", MusicBlob1, 0, VOK_SOURCE_DIR "/assets/music/vok.mod", 0},
    {"MusicBlob2", MusicBlob2, 0, VOK_SOURCE_DIR "/assets/music/vok.mod", 50184},
    {"IndexBlob", IndexBlob, 0, VOK_BINARY_DIR "/assets/vokissue.idx", 0},
    {"TextBlob", TextBlob, 6, VOK_BINARY_DIR "/assets/vokissue.txt", 0},
    {"AdvertPictureBlob", AdvertPictureBlob, 0, VOK_BINARY_DIR "/assets/advert_picture.bin", 0},
};

// Cuts output_size bytes at the item's offset out of its file. A file that can't be read, or that
// ends before offset + output_size, gives an empty vector, which BM_ImplodeSizes reports as a
// missing input.
std::vector<uint8_t> Input(const Item& item) {
  std::vector<uint8_t> all;
  if (!host::ReadFile(item.input, all) || all.size() < item.offset + item.item.output_size)
    return {};
  return std::vector<uint8_t>(all.begin() + long(item.offset),
                              all.begin() + long(item.offset + item.item.output_size));
}

long DeflateSize(const std::vector<uint8_t>& input) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path() / "vok-bench-input";
  // The stream is a temporary: it is flushed and closed when this statement ends, before gzip
  // opens the file.
  std::ofstream(temp, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
  // With -n the header holds no file name and stays at 10 bytes; the 8-byte trailer makes up the
  // 18 subtracted below.
  FILE* pipe = popen(("gzip -9 -n -c '" + temp.string() + "'").c_str(), "r");
  if (pipe == nullptr) return -1;
  long size = 0;
  char buffer[4096];
  for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) size += long(n);
  pclose(pipe);
  std::filesystem::remove(temp);
  return size - 18;
}

void BM_Explode(benchmark::State& state) {
  const Item& item = kItems[state.range(0)];
  std::vector<uint8_t> out(item.item.output_size);
  for (auto _ : state) {
    // Decoding starts behind the item's first two bytes. BM_ImplodeSizes likewise takes two bytes
    // off each encoder's result, to compare with compressed_size.
    benchmark::DoNotOptimize(
        Explode(item.item.bytes + 2, out.data(), item.item.output_size, item.item.compressed_size));
    benchmark::ClobberMemory();
  }
  state.SetLabel(item.name);
  state.SetBytesProcessed(int64_t(state.iterations()) * item.item.output_size);
}
BENCHMARK(BM_Explode)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_ImplodeSizes(benchmark::State& state) {
  const Item& item = kItems[state.range(0)];
  const std::vector<uint8_t> input = Input(item);
  if (input.empty()) {
    state.SkipWithError("the item's input is missing");
    return;
  }
  size_t ours = 0;
  // Only the optimal parse is timed; the greedy parse and gzip run after the loop, for their sizes
  // alone.
  for (auto _ : state) ours = Implode(input, item.flags).size() - 2;
  state.SetLabel(item.name);
  state.counters["ours"] = double(ours);
  state.counters["embedded"] = item.item.compressed_size;
  state.counters["greedy"] = double(ImplodeGreedy(input, item.flags).size() - 2);
  state.counters["deflate"] = double(DeflateSize(input));
}
BENCHMARK(BM_ImplodeSizes)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
