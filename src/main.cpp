// vok: the magazine from the DOS prompt, on the first host of the table
// that the command line chooses.
#include <cstdio>

#include "export/export.h"
#include "host/headless.h"
#include "host/options.h"
#include "host/sdl/sdl_host.h"
#include "shell/vok.h"

namespace {

struct HostEntry {
  const char* name;
  bool (*chosen)(const host::Options& options);
  int (*run)(const host::Options& options, void (*program)());
};

constexpr HostEntry kHosts[] = {
    {"export", [](const host::Options& o) { return !o.export_dir.empty(); },
     archive::RunExportHost},
    {"headless", [](const host::Options& o) { return o.headless; }, host::RunHeadless},
    {"desktop", [](const host::Options&) { return true; }, host::RunDesktop},
};

}  // namespace

int main(int argc, char** argv) {
  host::Options options;
  std::string error;
  if (!host::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vok: %s\n%s", error.c_str(), host::kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(host::kUsage, stdout);
    return 0;
  }
  for (const HostEntry& entry : kHosts) {
    if (entry.chosen(options)) return entry.run(options, &VokMain);
  }
  return 1;
}
