// vok: the magazine from the DOS prompt, on the first host of this build's
// table (hosts.h) that the command line chooses.
#include <cstdio>

#include "host/options.h"
#include "host/process.h"
#include "hosts.h"
#include "issue_data.h"
#include "shell/vok.h"
#include "vok_version.h"

int main(int argc, char** argv) {
  host::PrepareProcess();
  host::Options options;
  std::string error;
  if (!host::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vok: %s\n%s", error.c_str(), host::kUsage);
    return 2;
  }
  // The one version string (vok_version.h), also the first line of --help.
  const std::string version = "vok " + std::string(kVokVersionString) + "\n";
  if (options.version) {
    std::fputs(version.c_str(), stdout);
    return 0;
  }
  if (options.help) {
    std::fputs((version + host::kUsage).c_str(), stdout);
    return 0;
  }
  options.magazine = archive::kMagazine;
  StartPage = options.page;
  for (const HostEntry& entry : kHosts) {
    if (entry.chosen(options)) return entry.run(options, &VokMain);
  }
  return 1;
}
