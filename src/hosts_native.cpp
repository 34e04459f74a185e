#include "content/page_viewer.h"
#include "export/export.h"
#include "host/headless.h"
#include "host/sdl/sdl_host.h"
#include "hosts.h"

namespace {

// A review extract (the program's ".rev" file) is a file for the reader.
int RunWindow(const host::Options& options, void (*program)()) {
  return host::RunDesktop(options, program, kExtractSuffix);
}

constexpr HostEntry kNativeHosts[] = {
    {"export", [](const host::Options& o) { return !o.export_dir.empty(); },
     archive::RunExportHost},
    {"headless", [](const host::Options& o) { return o.headless; }, host::RunHeadless},
    {"desktop", [](const host::Options&) { return true; }, RunWindow},
};

}  // namespace

const std::span<const HostEntry> kHosts = kNativeHosts;
