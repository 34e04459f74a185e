// vok-kit: makes, checks and builds an issue's folder.
//
// The usage below says what each command does; a bad command line prints
// it on stderr and exits with code 2, --help prints it on stdout (exit 0).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "build_issue.h"
#include "folder_checks.h"
#include "issue_folder.h"
#include "new_issue.h"
#include "vok_version.h"

namespace {

constexpr const char* kUsage =
    "usage: vok-kit new DIR [--title TITLE]\n"
    "       vok-kit check [-v] DIR\n"
    "       vok-kit build [-v] DIR [OUT] [--native-only]\n"
    "       vok-kit --version | --help\n"
    "\n"
    "  new    a starter issue of its own in DIR, a new or empty folder (title PULSE\n"
    "         unless --title names another: up to 16 letters A to Z, digits, spaces)\n"
    "  check  every broken rule of the issue's folder, one line each as\n"
    "         file:line:column: what is wrong; exit code 1 if there is any, 0 if none;\n"
    "         -v also lists every file of the folder with what it is\n"
    "  build  the checks, then vok built for the issue into OUT (default DIR-build),\n"
    "         its archive, and unless --native-only, where their compilers are here,\n"
    "         its web site (with vok.html, one file) and vok.exe; prints what it made;\n"
    "         -v shows the compilers' output\n"
    "\n"
    "The guide: docs/making-an-issue.md.\n";

int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

// check: the broken rules, or with -v first every file and its kind.
int Check(const std::string& dir, bool verbose) {
  if (verbose) {
    for (const IssueFile& file : WalkIssueFolder(dir).files) {
      std::printf("%-30s %s%s%s\n", Printable(file.name).c_str(), KindName(file.kind),
                  file.ignored_because.empty() ? "" : ": ", file.ignored_because.c_str());
    }
  }
  const std::vector<Diagnostic> problems = CheckIssueFolder(dir);
  PrintDiagnostics(stdout, problems);
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s", kUsage);
      return 0;
    }
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vok-kit %.*s\n", int(kVokVersionString.size()), kVokVersionString.data());
    return 0;
  }
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  // The folders and the options, the options anywhere.
  std::vector<std::string> folders;
  const char* title = kDefaultStarterTitle;
  bool native_only = false, verbose = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (command == "new" && arg == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (command == "build" && arg == "--native-only") {
      native_only = true;
    } else if (command != "new" && arg == "-v") {
      verbose = true;
    } else if (!arg.starts_with("-") && folders.size() < (command == "build" ? 2u : 1u)) {
      folders.push_back(arg);
    } else {
      return Usage();
    }
  }
  if (folders.empty()) return Usage();
  if (command == "new") return int(NewIssue(folders[0], title));
  if (command == "check") return Check(folders[0], verbose);
  if (command == "build") {
    const std::filesystem::path out =
        folders.size() == 2 ? std::filesystem::path(folders[1]) : DefaultBuildFolder(folders[0]);
    return BuildIssue(VOK_ENGINE_SOURCE_DIR, folders[0], out, {native_only, verbose});
  }
  return Usage();
}
