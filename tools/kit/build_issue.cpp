#include "build_issue.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "folder_checks.h"

namespace fs = std::filesystem;

namespace {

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

int BuildIssue(const fs::path& engine_dir, const fs::path& issue_dir, const fs::path& out) {
  const std::vector<manifest::Diagnostic> problems = CheckIssueFolder(issue_dir);
  for (const manifest::Diagnostic& d : problems) std::printf("%s\n", d.Text().c_str());
  if (!problems.empty()) return 1;
  std::error_code error;
  const fs::path issue = fs::absolute(issue_dir, error);
  const fs::path build = fs::absolute(out, error);
  const fs::path vok = build / "src" / "vok";
  const bool built =
      Step(
          "configuring the engine for the issue",
          {"cmake", "-S", engine_dir.string(), "-B", build.string(), "-G", "Ninja",
           "-DCMAKE_BUILD_TYPE=Release", "-DVOK_BENCH=OFF", "-DVOK_ISSUE_DIR=" + issue.string()}) &&
      Step("building vok", {"cmake", "--build", build.string(), "--target", "vok"}) &&
      Step("writing the archive",
           {vok.string(), "--export", (build / "archive").string(), "--force"});
  if (!built) return 1;
  std::printf("%s\n%s\n", vok.string().c_str(), (build / "archive").string().c_str());
  return 0;
}
