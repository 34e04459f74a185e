// vok: the magazine from the DOS prompt, on the first host of this build's
// table (hosts.h) that the command line chooses.
#include <cstdio>
#include <fstream>
#include <string>

#include "host/options.h"
#include "host/process.h"
#include "hosts.h"
#include "issue_data.h"
#include "menu/menu_place.h"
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
  // The reader's menu, kept between runs in one line of --place's file.
  if (!options.place.empty()) {
    char line[64] = {};
    std::ifstream(options.place).getline(line, sizeof line);
    StartPlace = line;
  }
  for (const HostEntry& entry : kHosts) {
    if (!entry.chosen(options)) continue;
    const int code = entry.run(options, &VokMain);
    if (!options.place.empty()) std::ofstream(options.place) << MenuPlaceText() << "\n";
    return code;
  }
  return 1;
}
