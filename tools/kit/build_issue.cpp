#include "build_issue.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "folder_checks.h"
#include "host/output_file.h"
#include "host/read_file.h"
#include "issue_folder.h"

namespace fs = std::filesystem;

namespace {

// Debian's emscripten, as the web preset uses it.
constexpr const char* kEmscriptenToolchain =
    "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake";

// Where the compilers' output goes: the terminal (verbose) or the log.
struct Output {
  bool verbose = false;
  fs::path log;
};

// Runs the program with its arguments and waits for it; its exit code, or
// -1 when it could not be started or did not exit by itself.
int Run(const std::vector<std::string>& args, const Output& output) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!output.verbose) {
      const int log = open(output.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (log < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0) _exit(126);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The last `count` lines of the log, for a step that failed quietly.
void ShowLogEnd(const fs::path& log, int count) {
  std::string text;
  host::ReadFile(log, text, 64u << 20);
  size_t at = text.size();
  for (int n = 0; n <= count && at > 0; ++n) at = text.rfind('\n', at - 1);
  std::fprintf(stderr, "%s", Printable(text.substr(at == std::string::npos ? 0 : at + 1)).c_str());
  std::fprintf(stderr, "\nvok-kit: the whole output is in %s\n", log.string().c_str());
}

bool Step(const char* what, const std::vector<std::string>& args, const Output& output) {
  std::fprintf(stderr, "vok-kit: %s\n", what);
  if (Run(args, output) == 0) return true;
  std::fprintf(stderr, "vok-kit: %s failed\n", what);
  if (!output.verbose) ShowLogEnd(output.log, 30);
  return false;
}

// Empty when `out` can take the build, else why not: a path the build
// cannot carry, the issue's own folder or one inside it, or a folder that
// holds anything but an earlier build of vok-kit.
std::string BuildFolderProblem(const fs::path& issue, const fs::path& build) {
  if (const size_t bad = UnsafeNameChar(build.string()); bad != std::string::npos) {
    return std::string("its path holds '") + build.string()[bad] +
           "', which the build cannot carry: name another folder";
  }
  std::error_code error;
  const fs::path issue_real = fs::weakly_canonical(issue, error);
  const fs::path build_real = fs::weakly_canonical(build, error);
  const auto [end, _] =
      std::mismatch(issue_real.begin(), issue_real.end(), build_real.begin(), build_real.end());
  if (end == issue_real.end()) return "is the issue's folder or inside it: name another folder";
  if (!fs::exists(build, error)) return "";
  if (!fs::is_directory(build, error)) return "is there and is not a folder";
  if (fs::is_empty(build, error) || fs::exists(build / kBuildMark, error)) return "";
  return "holds files and is not the folder of an earlier vok-kit build: name a new or "
         "empty folder";
}

// vok built in the configured build folder and, with `archive`, the
// issue's archive written whole beside the last one, then put in its place:
// a build into the folder of an earlier one keeps none of its pages.
bool VokAndArchive(const fs::path& build, const Output& output, bool archive) {
  const fs::path vok = build / "src" / "vok";
  const fs::path written = build / "archive.new", kept = build / "archive";
  std::error_code error;
  fs::remove_all(written, error);
  if (!Step("building vok", {"cmake", "--build", build.string(), "--target", "vok"}, output) ||
      (archive &&
       !Step("writing the archive", {vok.string(), "--export", written.string()}, output))) {
    return false;
  }
  if (!archive) return true;
  fs::remove_all(kept, error);
  fs::rename(written, kept, error);
  if (error) {
    std::fprintf(stderr, "vok-kit: cannot put the archive in %s: %s\n", kept.string().c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

bool RebuildIssue(const fs::path& out, BuildOptions options, bool archive) {
  std::error_code error;
  const fs::path build = fs::absolute(out, error);
  return VokAndArchive(build, {options.verbose, build / "build.log"}, archive);
}

fs::path DefaultBuildFolder(const fs::path& issue_dir) {
  fs::path dir = issue_dir.lexically_normal();
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
  return dir.string() + "-build";
}

int BuildIssue(const fs::path& engine_dir, const fs::path& issue_dir, const fs::path& out,
               BuildOptions options) {
  const std::vector<Diagnostic> problems = CheckIssueFolder(issue_dir);
  PrintDiagnostics(stdout, problems);
  if (!problems.empty()) return 1;
  std::error_code error;
  const fs::path issue = fs::absolute(issue_dir, error);
  const fs::path build = fs::absolute(out, error);
  if (const std::string problem = BuildFolderProblem(issue, build); !problem.empty()) {
    std::fprintf(stderr, "vok-kit: the build folder %s %s\n", Printable(build.string()).c_str(),
                 problem.c_str());
    return 1;
  }
  fs::create_directories(build, error);
  std::string written_mark;
  if (!host::WriteOutput((build / kBuildMark).string(),
                         {"A build folder of vok-kit: `vok-kit build` may build into it again.\n"},
                         written_mark)) {
    std::fprintf(stderr, "vok-kit: cannot write into %s: %s\n", build.string().c_str(),
                 written_mark.c_str());
    return 1;
  }
  const Output output{options.verbose, build / "build.log"};
  fs::remove(output.log, error);
  const bool native_only = options.native_only;
  const fs::path vok = build / "src" / "vok";
  const bool built = Step("configuring the engine for the issue",
                          {"cmake", "-S", engine_dir.string(), "-B", build.string(), "-G", "Ninja",
                           "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DVOK_BENCH=OFF",
                           "-DVOK_TESTS=OFF", "-DVOK_ISSUE_DIR=" + issue.string()},
                          output) &&
                     VokAndArchive(build, output, true);
  if (!built) return 1;
  std::printf("%s\n%s\n", vok.string().c_str(), (build / "archive").string().c_str());
  if (native_only) return 0;

  // The browser's and Windows' builds, where their compilers are here, with
  // the tools of the build above.
  const std::string common[] = {"-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                                "-DVOK_NATIVE_BUILD=" + build.string(),
                                "-DVOK_ISSUE_DIR=" + issue.string()};
  const char* mingw_prefix = std::getenv("VOK_MINGW_PREFIX");
  const bool web = fs::exists(kEmscriptenToolchain, error);
  const bool windows = mingw_prefix != nullptr && *mingw_prefix != 0 &&
                       fs::exists(engine_dir / "cmake" / "mingw-w64.cmake", error);
  if (!web && !windows) return 0;
  if (!Step("building the tools for the browser and Windows",
            {"cmake", "--build", build.string(), "--target", "vok_native_tools"}, output)) {
    return 1;
  }
  // One of the cross builds: configured over the common settings with its
  // own, built (the target, or everything), and where its result is said.
  const auto cross = [&](const char* what, const std::string& folder,
                         std::vector<std::string> settings, const std::string& target,
                         const fs::path& result) {
    std::vector<std::string> configure = {"cmake", "-S", engine_dir.string(), "-B",
                                          (build / folder).string()};
    configure.insert(configure.end(), std::begin(common), std::end(common));
    configure.insert(configure.end(), settings.begin(), settings.end());
    std::vector<std::string> make = {"cmake", "--build", (build / folder).string()};
    if (!target.empty()) make.insert(make.end(), {"--target", target});
    if (!Step((std::string("configuring ") + what).c_str(), configure, output) ||
        !Step((std::string("building ") + what).c_str(), make, output)) {
      return false;
    }
    std::printf("%s\n", result.string().c_str());
    return true;
  };
  if (web) {
    setenv("NODE_PATH", "/usr/share/nodejs", 0);
    if (!cross("the web site", "web",
               {std::string("-DCMAKE_TOOLCHAIN_FILE=") + kEmscriptenToolchain}, "",
               build / "web" / "site")) {
      return 1;
    }
    std::printf("%s\n", (build / "web" / "single" / "vok.html").string().c_str());
  } else {
    std::fprintf(stderr, "vok-kit: no web site: emscripten is not installed\n");
  }
  if (windows) {
    if (!cross("vok.exe", "windows",
               {"-DCMAKE_TOOLCHAIN_FILE=" + (engine_dir / "cmake" / "mingw-w64.cmake").string(),
                std::string("-DVOK_MINGW_PREFIX=") + mingw_prefix},
               "vok", build / "windows" / "src" / "vok.exe")) {
      return 1;
    }
  } else {
    std::fprintf(stderr,
                 "vok-kit: no vok.exe: VOK_MINGW_PREFIX is not set (scripts/mingw-deps.sh)\n");
  }
  return 0;
}
