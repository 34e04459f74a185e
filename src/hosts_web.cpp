#include "content/page_viewer.h"
#include "host/web/web_host.h"
#include "hosts.h"

namespace {

// The page has no command line: the options are the defaults, and a review
// extract (the program's ".rev" file) becomes the reader's download.
int RunInBrowser(const host::Options& options, void (*program)()) {
  host::RunWeb(options, program, kExtractSuffix);
}

constexpr HostEntry kWebHosts[] = {
    {"web", [](const host::Options&) { return true; }, RunInBrowser},
};

}  // namespace

const std::span<const HostEntry> kHosts = kWebHosts;
