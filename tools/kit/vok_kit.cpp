// vok-kit: makes, checks and builds an issue's folder.
//
// The usage below says what each command does; a bad command line prints
// it on stderr and exits with code 2, --help prints it on stdout (exit 0).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "build_issue.h"
#include "folder_checks.h"
#include "import_picture.h"
#include "issue_folder.h"
#include "new_issue.h"
#include "preview.h"
#include "vok_version.h"

namespace {

// The text repeats by hand what main's loop accepts and what kDefaultStarterTitle holds ("PULSE"),
// so a new option or another default title has to be changed here as well.
constexpr const char* kUsage =
    "usage: vok-kit new DIR [--title TITLE]\n"
    "       vok-kit check [-v] DIR\n"
    "       vok-kit build [-v] DIR [OUT] [--native-only]\n"
    "       vok-kit preview [-v] DIR [OUT] [--headless]\n"
    "       vok-kit import-picture FILE.png --as background|advert|intro [--dither] DIR\n"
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
    "  preview  build natively and open the issue in a window (--headless: write the\n"
    "         archive), then build again and reopen on every save in DIR; Ctrl+C ends\n"
    "  import-picture  any PNG of the picture's size mapped onto that picture's palette\n"
    "         rules (nearest colour, --dither for Floyd-Steinberg), written into DIR/art\n"
    "\n"
    "The guide: docs/making-an-issue.md.\n";

// The engine's sources `build` configures: VOK_ENGINE_DIR when set, else
// those installed beside vok-kit (../share/vok-kit/engine), else the ones
// it was built from, else those of the checkout whose build it is in
// (build/PRESET/tools/kit/vok-kit), wherever the checkout moved.
std::filesystem::path EngineDir() {
  namespace fs = std::filesystem;
  // An empty VOK_ENGINE_DIR counts as unset. A set one wins at once and skips the test below, so
  // this function does not notice a wrong path in it.
  if (const char* dir = std::getenv("VOK_ENGINE_DIR"); dir != nullptr && *dir != 0) return dir;
  std::error_code error;
  // The link names the running program itself, however it was started. From /usr/bin/vok-kit, two
  // parents up and down again gives /usr/share/vok-kit/engine.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path installed = self.parent_path().parent_path() / "share/vok-kit/engine";
  // Four steps up from build/PRESET/tools/kit leave kit, tools, PRESET and build, which ends at
  // the checkout's root.
  const fs::path checkout = self.parent_path() / "../../../..";
  for (const fs::path& dir : {installed, fs::path(VOK_ENGINE_SOURCE_DIR), checkout}) {
    // Both must be there, since a CMakeLists.txt alone could belong to some other project. The
    // first candidate that passes wins, so installed sources go before those of the build.
    if (fs::exists(dir / "CMakeLists.txt", error) && fs::exists(dir / "tools/kit", error)) {
      return dir.lexically_normal();
    }
  }
  // No candidate passed; the caller still gets a path, and nothing is reported here.
  return VOK_ENGINE_SOURCE_DIR;
}

// Returns the exit code so that a caller can write `return Usage()`. It is the same 2 as
// NewIssueResult::kRefused.
int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

// import-picture FILE.png --as KIND [--dither] DIR
int ImportPictureCommand(int argc, char** argv) {
  // An empty string means "not given yet", so an argument of "" never fills a place and the test
  // after the loop refuses it.
  std::string source, kind, dir;
  bool dither = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // As the last argument, --as has no value and falls through to the usage. Otherwise the next
    // argument is taken whatever it looks like, and a later --as replaces an earlier one.
    if (arg == "--as" && i + 1 < argc) {
      kind = argv[++i];
    } else if (arg == "--dither") {
      dither = true;
    } else if (!arg.starts_with("-") && source.empty()) {
      source = arg;
    } else if (!arg.starts_with("-") && dir.empty()) {
      dir = arg;
    } else {
      return Usage();
    }
  }
  if (source.empty() || kind.empty() || dir.empty()) return Usage();
  std::string written, error;
  if (!ImportPicture(source, kind, (std::filesystem::path(dir) / "art").string(), dither, written,
                     error)) {
    std::fprintf(stderr, "vok-kit: %s\n", Printable(error).c_str());
    return 1;
  }
  std::printf("%s\n", Printable(written).c_str());
  return 0;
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
  // Help is looked for before anything is parsed, so `vok-kit build --help` prints it instead of
  // refusing an unknown option.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s", kUsage);
      return 0;
    }
  }
  // The version is a sized string, so it is printed by its length and needs no closing zero.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vok-kit %.*s\n", int(kVokVersionString.size()), kVokVersionString.data());
    return 0;
  }
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  // This command has a parser of its own because the loop below would refuse --as and count the
  // PNG as a folder.
  if (command == "import-picture") return ImportPictureCommand(argc, argv);
  // The folders and the options, the options anywhere.
  std::vector<std::string> folders;
  const char* title = kDefaultStarterTitle;
  bool native_only = false, verbose = false, headless = false;
  const bool builds = command == "build" || command == "preview";
  // Each option is tied to its commands: `check --headless DIR` reaches the last branch and exits
  // with 2, and so does a second folder for `check` or a third for `build`.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (command == "new" && arg == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (command == "build" && arg == "--native-only") {
      native_only = true;
    } else if (command == "preview" && arg == "--headless") {
      headless = true;
    } else if (command != "new" && arg == "-v") {
      verbose = true;
    } else if (!arg.starts_with("-") && folders.size() < (builds ? 2u : 1u)) {
      folders.push_back(arg);
    } else {
      return Usage();
    }
  }
  // Enough arguments may still hold no folder, as in `build -v`.
  if (folders.empty()) return Usage();
  if (command == "new") return int(NewIssue(folders[0], title));
  if (command == "check") return Check(folders[0], verbose);
  if (builds) {
    const std::filesystem::path out =
        folders.size() == 2 ? std::filesystem::path(folders[1]) : DefaultBuildFolder(folders[0]);
    if (command == "preview") {
      return PreviewIssue(EngineDir(), folders[0], out, headless, {true, verbose});
    }
    return BuildIssue(EngineDir(), folders[0], out, {native_only, verbose});
  }
  // An unknown command gets here once its arguments have passed the loop.
  return Usage();
}
