// vok-kit: makes, checks and builds an issue's folder.
//
//   vok-kit new DIR [--title TITLE]
//                       a starter issue of its own in DIR, a new or empty
//                       folder (new_issue.h); the title defaults to PULSE
//   vok-kit check DIR   every broken rule of the folder, one line each as
//                       "file:line:column: what is wrong (the limit)";
//                       exit code 1 if there is any, 0 if none
//   vok-kit build DIR [OUT]
//                       the checks, then vok built for the issue into OUT
//                       (default DIR-build), its archive, and where they
//                       can be made its web site and vok.exe
//                       (build_issue.h); prints the path of each
//
// A bad command line prints the usage and exits with code 2.
#include <cstdio>
#include <string>

#include "build_issue.h"
#include "folder_checks.h"
#include "new_issue.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vok-kit new DIR [--title TITLE]\n       vok-kit check DIR\n"
               "       vok-kit build DIR [OUT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "new") {
    // The folder and the title's option, in either order.
    std::string dir;
    const char* title = kDefaultStarterTitle;
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--title" && i + 1 < argc) {
        title = argv[++i];
      } else if (dir.empty() && !arg.starts_with("-")) {
        dir = arg;
      } else {
        return Usage();
      }
    }
    if (dir.empty()) return Usage();
    return int(NewIssue(dir, title));
  }
  if (command == "build" && argc <= 4) {
    const std::string out = argc == 4 ? argv[3] : std::string(argv[2]) + "-build";
    return BuildIssue(VOK_ENGINE_SOURCE_DIR, argv[2], out);
  }
  if (argc != 3) return Usage();
  if (command == "check") {
    const std::vector<manifest::Diagnostic> problems = CheckIssueFolder(argv[2]);
    for (const manifest::Diagnostic& d : problems) std::printf("%s\n", d.Text().c_str());
    return problems.empty() ? 0 : 1;
  }
  return Usage();
}
