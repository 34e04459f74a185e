// Arbitrary index and text bytes through the release lists, every review
// page and the two statistics pages: a stop with a DOS error code is fine, touching memory
// outside the tables and buffers is not.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/issue_files.h"
#include "content/page_builder.h"
#include "menu/menu_tree.h"
#include "menu/release_lists.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

uint8_t fuzz_mode = 1;
PageCode page = 0;

// Each a run of its own, as each is a reader's step: a stop in one (a DOS
// error of bad files) does not keep the others from being tried.
void Lists() {
  BuildReleaseLists(fuzz_mode);
}
void Page() {
  BuildPage(page, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    const auto d = std::filesystem::temp_directory_path() / "vok-issue-files-fuzz";
    std::filesystem::create_directories(d);
    return d;
  }();
  if (size < 3) return 0;
  // The first byte picks the mode, the next two split the rest between the files.
  fuzz_mode = uint8_t(data[0] % 2 + 1);
  const size_t index_bytes = std::min<size_t>(size - 3, size_t(data[1] | data[2] << 8));
  const char* rest = reinterpret_cast<const char*>(data + 3);
  std::ofstream(dir / kIssueIndexName, std::ios::binary).write(rest, std::streamsize(index_bytes));
  std::ofstream(dir / kIssueTextName, std::ios::binary)
      .write(rest + index_bytes, std::streamsize(size - 3 - index_bytes));
  pc::MachineConfig config;
  config.directory = dir;
  pc::PowerOn(config, nullptr);
  SortMode = fuzz_mode;
  InitMenuTree();
  pc::RunProgram(Lists);
  for (const int code : {int(kSizeTablePage), int(kScoreTablePage)}) {
    page = PageCode(code);
    pc::RunProgram(Page);
  }
  for (int n = 0; n <= kMaxReviewNumber; ++n) {
    page = PageCode(n);
    pc::RunProgram(Page);
  }
  for (int m = 1; m <= kMenuCount; ++m) {
    if (Menus[m].ItemCount > kMenuItems) __builtin_trap();
  }
  if (PageLineCount > kPageLines) __builtin_trap();
  return 0;
}
