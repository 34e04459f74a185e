// vok-kit: makes, checks and builds an issue's folder.
//
//   vok-kit new DIR [--title TITLE]
//                       a starter issue of its own in DIR, a new or empty
//                       folder (new_issue.h); the title defaults to PULSE
//   vok-kit check DIR   every broken rule of the folder, one line each as
//                       "file:line:column: what is wrong (the limit)";
//                       exit code 1 if there is any, 0 if none
//   vok-kit build DIR [OUT] [--native-only]
//                       the checks, then vok built for the issue into OUT
//                       (default DIR-build), its archive, and where they
//                       can be made (not with --native-only) its web site
//                       and vok.exe (build_issue.h); prints the path of each
//
// A bad command line prints the usage and exits with code 2.
#include <cstdio>
#include <string>
#include <vector>

#include "build_issue.h"
#include "folder_checks.h"
#include "new_issue.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vok-kit new DIR [--title TITLE]\n       vok-kit check DIR\n"
               "       vok-kit build DIR [OUT] [--native-only]\n");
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
  if (command == "build") {
    // The folder, the build folder and the option, the option anywhere.
    std::vector<std::string> folders;
    bool native_only = false;
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--native-only") {
        native_only = true;
      } else if (!arg.starts_with("-") && folders.size() < 2) {
        folders.push_back(arg);
      } else {
        return Usage();
      }
    }
    if (folders.empty()) return Usage();
    const std::filesystem::path out =
        folders.size() == 2 ? std::filesystem::path(folders[1]) : DefaultBuildFolder(folders[0]);
    return BuildIssue(VOK_ENGINE_SOURCE_DIR, folders[0], out, native_only);
  }
  if (argc != 3) return Usage();
  if (command == "check") {
    const std::vector<manifest::Diagnostic> problems = CheckIssueFolder(argv[2]);
    for (const manifest::Diagnostic& d : problems) std::printf("%s\n", d.Text().c_str());
    return problems.empty() ? 0 : 1;
  }
  return Usage();
}
