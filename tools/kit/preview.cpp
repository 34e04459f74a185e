#include "preview.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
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

// vok of the build, in a window, as a child, at the menu of `place` (vok
// --place: the reader's menu of the run before), opening `page` first when
// it is one (vok --page); -1 when it cannot be started.
pid_t StartVok(const fs::path& vok, const fs::path& place, int page) {
  const std::string page_text = std::to_string(page);
  const pid_t child = fork();
  if (child == 0) {
    if (page >= 0) {
      execl(vok.c_str(), vok.c_str(), "--place", place.c_str(), "--page", page_text.c_str(),
            static_cast<char*>(nullptr));
    } else {
      execl(vok.c_str(), vok.c_str(), "--place", place.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  return child;
}

// The page a saved file is shown on: a review's number (its place among
// the reviews), an article's code; -1 for any other file (the manifest,
// a screen, the art, the song), which the menus lead to.
int PageOfFile(const fs::path& dir, const std::string& name) {
  const IssueFolder folder = WalkIssueFolder(dir);
  const IssueFile* file = folder.Find(name);
  if (file == nullptr) return -1;
  if (file->kind == FileKind::kReview) {
    const std::vector<const IssueFile*> reviews = folder.Of(FileKind::kReview);
    for (size_t n = 0; n < reviews.size(); ++n) {
      if (reviews[n] == file) return int(n);
    }
  }
  if (file->kind == FileKind::kArticle)
    return std::stoi(file->path.filename().string().substr(0, 3));
  return -1;
}

void StopVok(pid_t& child) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  child = -1;
}

// The watched folders by their watch: "" the issue's folder, else the
// subfolder's name.
using Watches = std::map<int, std::string>;

// Watches for saves in the folder and each of its subfolders.
void Watch(int inotify, const fs::path& dir, Watches& watches) {
  constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
  watches[inotify_add_watch(inotify, dir.c_str(), kEvents)] = "";
  std::error_code error;
  for (fs::directory_iterator it(dir, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) {
      watches[inotify_add_watch(inotify, it->path().c_str(), kEvents)] =
          it->path().filename().string();
    }
  }
}

// Waits for a change, then for the saves to settle (an editor writes a
// file in steps); false when asked to stop or the window was closed. The
// last file changed, as its name in the folder, goes into `last`.
bool NextChange(int inotify, const Watches& watches, pid_t& child, std::string& last) {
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
      alignas(inotify_event) char events[8192];
      const ssize_t got = read(inotify, events, sizeof events);
      for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        const auto folder = watches.find(event->wd);
        if (event->len > 0 && folder != watches.end() && event->name[0] != '.') {
          last = (folder->second.empty() ? "" : folder->second + "/") + event->name;
          changed = true;
        }
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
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
  Watches watches;
  Watch(inotify, issue_dir, watches);
  std::error_code error;
  const fs::path vok = fs::absolute(out, error) / "src" / "vok";
  // Where the reader was when vok was last stopped; the first run starts
  // as the magazine does, with its intro.
  const fs::path place = fs::absolute(out, error) / kPreviewPlaceName;
  fs::remove(place, error);
  pid_t child = headless ? -1 : StartVok(vok, place, -1);
  std::string last;
  std::fprintf(stderr, "vok-kit: watching %s; every save builds the issue again (Ctrl+C ends)\n",
               Printable(issue_dir.string()).c_str());
  while (NextChange(inotify, watches, child, last)) {
    Watch(inotify, issue_dir, watches);  // a folder made since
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
      // Again at the reader's menu, and at the page of the file saved where
      // it has one.
      StopVok(child);
      child = StartVok(vok, place, PageOfFile(issue_dir, last));
    }
    std::fprintf(stderr, "vok-kit: built again in %.1f s\n", seconds);
  }
  StopVok(child);
  close(inotify);
  return 0;
}
