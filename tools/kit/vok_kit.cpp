// vok-kit: makes, checks and builds an issue's folder.
//
//   vok-kit check DIR   every broken rule of the folder, one line each as
//                       "file:line:column: what is wrong (the limit)";
//                       exit code 1 if there is any, 0 if none
//
// A bad command line prints the usage and exits with code 2.
#include <cstdio>
#include <string>

#include "folder_checks.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vok-kit check DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  if (command == "check") {
    const std::vector<manifest::Diagnostic> problems = CheckIssueFolder(argv[2]);
    for (const manifest::Diagnostic& d : problems) std::printf("%s\n", d.Text().c_str());
    return problems.empty() ? 0 : 1;
  }
  return Usage();
}
