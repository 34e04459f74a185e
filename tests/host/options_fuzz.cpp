// Any command line: the bytes split at each NUL into arguments. The parser
// accepts what fits the machine and the clock, and names anything else in a
// short message; any argument quoted as a path is short and printable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/options.h"
#include "host/quoted.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"vok"};
  args.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += char(data[i]);
    }
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  host::Options options;
  std::string error;
  if (host::ParseOptions(int(argv.size()), argv.data(), options, error)) {
    const uint16_t port = options.machine.blaster_base;
    if (port != 0 && (port < 0x210 || port > 0x260 || port % 16 != 0)) __builtin_trap();
    if (options.machine.heap_bytes > 640u * 1024u) __builtin_trap();
    if (!(options.max_seconds > 0 && options.max_seconds <= double(host::kLongestRunSeconds))) {
      __builtin_trap();
    }
    if (options.headless && options.script.empty()) __builtin_trap();
  } else if (error.empty() || error.size() > 300) {
    __builtin_trap();
  }
  // Each argument as a message shows a path from outside: short, and with
  // no byte that a terminal would take as a control.
  for (size_t n = 1; n < args.size(); ++n) {
    const std::string shown = host::QuotedPath(args[n]);
    if (shown.size() > 2 + 63 * 4) __builtin_trap();  // 63 characters, or 60 and "..."
    for (const char c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    }
  }
  return 0;
}
