// Any bytes as a review source: the compiler accepts or refuses them, and
// what it accepts keeps the formats' sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "issue_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  IssueFiles files;
  if (CompileIssue({{"fuzz.txt", text}}, {}, files).empty()) {
    if (files.index.size() != size_t(kRecordSize)) std::abort();
    if (files.text.size() != size_t(files.index[kLineCountOffset]) * kTextLineSize) std::abort();
  }
  return 0;
}
