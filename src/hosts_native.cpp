#include <fstream>

#include "content/page_viewer.h"
#include "export/export.h"
#include "host/headless.h"
#include "host/sdl/sdl_host.h"
#include "hosts.h"
#include "menu/menu_place.h"
#include "pc/utf8_path.h"
#include "shell/vok.h"

namespace {

using HostRun = int (*)(const host::Options& options, void (*program)());

// vok --place FILE (the kit's preview): the reader's menu read from the
// file's first line before the run and kept there after it. Only here, in
// the native build: the streams would bring the iostreams into the page's
// wasm.
int RunPlaced(const host::Options& options, void (*program)(), HostRun run) {
  if (options.place.empty()) return run(options, program);
  char line[64] = {};
  std::ifstream(pc::PathFromUtf8(options.place)).getline(line, sizeof line);
  StartPlace = line;
  const int code = run(options, program);
  std::ofstream(pc::PathFromUtf8(options.place), std::ios::binary) << MenuPlaceText() << "\n";
  return code;
}

// A review extract (the program's ".rev" file) is a file for the reader.
int RunWindow(const host::Options& options, void (*program)()) {
  return RunPlaced(options, program, [](const host::Options& o, void (*p)()) {
    return host::RunDesktop(o, p, kExtractSuffix);
  });
}

int RunScript(const host::Options& options, void (*program)()) {
  return RunPlaced(options, program, host::RunHeadless);
}

constexpr HostEntry kNativeHosts[] = {
    {"export", [](const host::Options& o) { return !o.export_dir.empty(); },
     archive::RunExportHost},
    {"headless", [](const host::Options& o) { return o.headless; }, RunScript},
    {"desktop", [](const host::Options&) { return true; }, RunWindow},
};

}  // namespace

const std::span<const HostEntry> kHosts = kNativeHosts;
