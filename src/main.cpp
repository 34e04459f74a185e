// vok: the magazine from the DOS prompt, on the first host of this build's
// table (hosts.h) that the command line chooses.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/options.h"
#include "host/process.h"
#include "hosts.h"
#include "issue_data.h"
#include "shell/vok.h"
#include "vok_version.h"

namespace {

// Text asked for on the command line, to standard output: 0 when it all
// got there, else 1 with the reason (a full disk, a closed pipe).
int Print(const std::string& text, const char* what) {
  errno = 0;
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "vok: cannot write the %s: %s\n", what, std::strerror(errno ? errno : EIO));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  host::PrepareProcess();
  host::Options options;
  std::string error;
  if (!host::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vok: %s\nTry 'vok --help'.\n", error.c_str());
    return 2;
  }
  // The one version string (vok_version.h) and the licences.
  if (options.version) {
    return Print("vok " + std::string(kVokVersionString) + "\n" + std::string(kVokCopyright),
                 "version");
  }
  if (options.help) return Print(host::kUsage, "help");
  options.magazine = archive::kMagazine;
  StartPage = options.page;
  for (const HostEntry& entry : kHosts) {
    if (entry.chosen(options)) return entry.run(options, &VokMain);
  }
  return 1;
}
