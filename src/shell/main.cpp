// vok: the magazine from the DOS prompt, in a window or headless.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/cp437.h"
#include "host/headless.h"
#include "host/options.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "shell/vok.h"
#ifdef VOK_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {

// What the program left in the BIOS keyboard buffer, as the DOS prompt
// would show it typed.
std::string TypedAhead() {
  // Walks the ring from head to tail without removing any keys.
  std::string bytes;
  uint16_t head = pc::MemW(pc::kBiosDataSeg, pc::kKbdHead);
  const uint16_t tail = pc::MemW(pc::kBiosDataSeg, pc::kKbdTail);
  // The buffer has 16 slots, so the count ends the walk even if the tail holds an offset that head
  // never reaches.
  for (int n = 0; head != tail && n < 16; ++n) {
    if (head < pc::kKbdBufferStart || head >= pc::kKbdBufferEnd) break;
    const uint8_t ch = pc::Mem(pc::kBiosDataSeg, head);
    // Control codes, and keys whose character byte is 0, are left out.
    if (ch >= 0x20) bytes += char(ch);
    // Each entry takes two bytes; from 3Ch the next offset would be 3Eh, so head wraps to 1Eh.
    head = uint16_t(head + 2 >= pc::kKbdBufferEnd ? pc::kKbdBufferStart : head + 2);
  }
  return host::Cp437ToUtf8(bytes);
}

// Returns 2 when the script cannot be read or parsed, before the machine is powered on. Otherwise
// the result is the program's exit code, or 1 if only writing the output failed.
int RunHeadless(const host::Options& options) {
  std::ifstream file(options.script, std::ios::binary);
  if (!file) {
    std::cerr << "vok: cannot read the script " << options.script << "\n";
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::vector<host::ScriptStep> steps;
  std::string error;
  if (!host::ParseScript(text.str(), steps, error)) {
    std::cerr << "vok: " << options.script << ": " << error << "\n";
    return 2;
  }
  // The time limit is passed in nanoseconds: 2.5 seconds become 2,500,000,000.
  host::HeadlessHost headless(std::move(steps), options.out_dir,
                              int64_t(options.max_seconds * 1e9));
  // Interrupted from outside: the same clean end as the script's end.
  std::signal(SIGINT, [](int) { pc::RequestQuit(); });
  std::signal(SIGTERM, [](int) { pc::RequestQuit(); });
  // Power-on clears the text screen, so the command line has to be typed after it.
  pc::PowerOn(options.machine, &headless);
  pc::TypeCommandLine("vok");
  const int code = pc::RunProgram(&VokMain);
  pc::ShowPromptAfterExit();
  if (!headless.Finish(options.wav, error)) {
    std::cerr << "vok: " << error << "\n";
    // A failure code from the program takes precedence over the output error.
    return code ? code : 1;
  }
  return code;
}

int RunWindowed(const host::Options& options) {
#ifdef VOK_HAVE_SDL
  host::SdlHost window;
  std::string error;
  // The window must open first: on failure no machine is started and no signal handler is
  // installed.
  if (!window.Open(error)) {
    std::cerr << "vok: " << error << "\n";
    return 1;
  }
  std::signal(SIGINT, [](int) { host::SdlHost::RequestQuitFromSignal(); });
  std::signal(SIGTERM, [](int) { host::SdlHost::RequestQuitFromSignal(); });
  pc::PowerOn(options.machine, &window);
  pc::TypeCommandLine("vok");
  const int code = pc::RunProgram(&VokMain);
  // Leftover keys are shown only on a terminal, so redirected output does not receive them.
  if (::isatty(STDOUT_FILENO)) {
    std::cout << TypedAhead() << std::flush;
  }
  return code;
#else
  (void)options;
  std::cerr << "vok: built without SDL2; use --headless\n";
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  host::Options options;
  std::string error;
  // Bad options print the usage to the error stream and return 2; a request for help prints it to
  // standard output and returns 0.
  if (!host::ParseOptions(argc, argv, options, error)) {
    std::cerr << "vok: " << error << "\n" << host::kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << host::kUsage;
    return 0;
  }
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}
