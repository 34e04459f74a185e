// vok-kit: makes, checks and builds an issue's folder.
//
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

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vok-kit check DIR\n       vok-kit build DIR [OUT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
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
