#include "export/export.h"
#include "host/headless.h"
#include "host/sdl/sdl_host.h"
#include "hosts.h"

namespace {

constexpr HostEntry kNativeHosts[] = {
    {"export", [](const host::Options& o) { return !o.export_dir.empty(); },
     archive::RunExportHost},
    {"headless", [](const host::Options& o) { return o.headless; }, host::RunHeadless},
    {"desktop", [](const host::Options&) { return true; }, host::RunDesktop},
};

}  // namespace

const std::span<const HostEntry> kHosts = kNativeHosts;
