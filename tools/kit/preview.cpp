#include "preview.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "folder_checks.h"
#include "issue_folder.h"

namespace fs = std::filesystem;

namespace {

volatile sig_atomic_t stop_requested = 0;
void RequestStop(int) {
  stop_requested = 1;
}

// vok of the build, in a window, as a child; -1 when it cannot be started.
pid_t StartVok(const fs::path& vok) {
  const pid_t child = fork();
  if (child == 0) {
    execl(vok.c_str(), vok.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

void StopVok(pid_t& child) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  child = -1;
}

// Watches for saves in the folder and each of its subfolders.
void Watch(int inotify, const fs::path& dir) {
  constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
  inotify_add_watch(inotify, dir.c_str(), kEvents);
  std::error_code error;
  for (fs::directory_iterator it(dir, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) {
      inotify_add_watch(inotify, it->path().c_str(), kEvents);
    }
  }
}

// Waits for a change, then for the saves to settle (an editor writes a
// file in steps); false when asked to stop or the window was closed.
bool NextChange(int inotify, pid_t& child) {
  bool changed = false;
  for (;;) {
    if (stop_requested) return false;
    if (child > 0 && waitpid(child, nullptr, WNOHANG) == child) {
      child = -1;
      return false;
    }
    pollfd fd{inotify, POLLIN, 0};
    const int ready = poll(&fd, 1, changed ? 200 : 250);
    if (ready > 0) {
      char events[8192];
      changed = read(inotify, events, sizeof events) > 0 || changed;
      continue;
    }
    if (changed) return true;
  }
}

}  // namespace

int PreviewIssue(const fs::path& engine_dir, const fs::path& issue_dir, const fs::path& out,
                 bool headless, BuildOptions options) {
  options.native_only = true;
  if (BuildIssue(engine_dir, issue_dir, out, options) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  const int inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify < 0) {
    std::perror("vok-kit: cannot watch the folder");
    return 1;
  }
  Watch(inotify, issue_dir);
  std::error_code error;
  const fs::path vok = fs::absolute(out, error) / "src" / "vok";
  pid_t child = headless ? -1 : StartVok(vok);
  std::fprintf(stderr, "vok-kit: watching %s; every save builds the issue again (Ctrl+C ends)\n",
               Printable(issue_dir.string()).c_str());
  while (NextChange(inotify, child)) {
    Watch(inotify, issue_dir);  // a folder made since
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Diagnostic> problems = CheckIssueFolder(issue_dir);
    if (!problems.empty()) {
      PrintDiagnostics(stdout, problems);
      std::fprintf(stderr, "vok-kit: the last build stays until the next save\n");
      continue;
    }
    if (!RebuildIssue(out, options, headless)) continue;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!headless) {
      StopVok(child);
      child = StartVok(vok);
    }
    std::fprintf(stderr, "vok-kit: built again in %.1f s\n", seconds);
  }
  StopVok(child);
  close(inotify);
  return 0;
}
