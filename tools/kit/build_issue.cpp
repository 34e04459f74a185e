#include "build_issue.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "folder_checks.h"

namespace fs = std::filesystem;

namespace {

// Debian's emscripten, as the web preset uses it.
constexpr const char* kEmscriptenToolchain =
    "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake";

// Runs the program with its arguments and waits for it; its exit code, or
// -1 when it could not be started or did not exit by itself.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool Step(const char* what, const std::vector<std::string>& args) {
  std::fprintf(stderr, "vok-kit: %s\n", what);
  if (Run(args) == 0) return true;
  std::fprintf(stderr, "vok-kit: %s failed\n", what);
  return false;
}

}  // namespace

fs::path DefaultBuildFolder(const fs::path& issue_dir) {
  fs::path dir = issue_dir.lexically_normal();
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
  return dir.string() + "-build";
}

int BuildIssue(const fs::path& engine_dir, const fs::path& issue_dir, const fs::path& out,
               bool native_only) {
  const std::vector<manifest::Diagnostic> problems = CheckIssueFolder(issue_dir);
  for (const manifest::Diagnostic& d : problems) std::printf("%s\n", d.Text().c_str());
  if (!problems.empty()) return 1;
  std::error_code error;
  const fs::path issue = fs::absolute(issue_dir, error);
  const fs::path build = fs::absolute(out, error);
  const fs::path vok = build / "src" / "vok";
  // The archive is written whole beside the last one, then takes its place:
  // a build into the folder of an earlier one keeps none of its pages.
  const fs::path archive = build / "archive", written = build / "archive.new";
  fs::remove_all(written, error);
  const bool built =
      Step("configuring the engine for the issue",
           {"cmake", "-S", engine_dir.string(), "-B", build.string(), "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DVOK_BENCH=OFF",
            "-DVOK_ISSUE_DIR=" + issue.string()}) &&
      Step("building vok", {"cmake", "--build", build.string(), "--target", "vok"}) &&
      Step("writing the archive", {vok.string(), "--export", written.string()});
  if (!built) return 1;
  fs::remove_all(archive, error);
  fs::rename(written, archive, error);
  if (error) {
    std::fprintf(stderr, "vok-kit: cannot put the archive in %s: %s\n", archive.string().c_str(),
                 error.message().c_str());
    return 1;
  }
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
            {"cmake", "--build", build.string(), "--target", "vok_native_tools"})) {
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
    if (!Step((std::string("configuring ") + what).c_str(), configure) ||
        !Step((std::string("building ") + what).c_str(), make)) {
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
