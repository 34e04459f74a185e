// An export's target kept whole: interrupted at random moments, with a
// rename that fails, a folder or file it cannot change, two exports at once,
// another program making the target meanwhile, a missing, full or
// unwritable TMPDIR, and a path with a control byte. Each ends with DIR or
// the ZIP as before (or complete), nothing left in TMPDIR or beside the
// target, and at most one line, its paths quoted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command.h"
#include "host/read_file.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// A run below strace. LeakSanitizer cannot work under ptrace and fails the
// run at its end, so such a run (of the sanitizers' build) looks for no leaks.
const std::string kUnderStrace =
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o /dev/null ";

std::string Read(const fs::path& path) {
  std::string bytes;
  host::ReadFile(path, bytes);
  return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

// Every file and folder below dir (hidden ones too) with a file's bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> tree;
  if (!fs::exists(dir)) return tree;
  if (!fs::is_directory(dir)) return {{"", Read(dir)}};
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    tree[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? Read(e.path()) : "/";
  }
  return tree;
}

// What a run printed on standard error and its exit code.
struct Outcome {
  int code = -1;
  std::string said;
};

// vok --export target [extra], run by the shell after prefix (the
// environment, another user, strace), from folder root.
Outcome Export(const fs::path& root, const std::string& prefix, const fs::path& target,
               const std::string& extra = "") {
  Outcome run;
  run.said =
      RunCommand("cd " + Quote(root.string()) + " && " + prefix + " " + Quote(VOK_PROGRAM) +
                     " --export " + Quote(target.string()) + " " + extra + " 2>&1 >/dev/null",
                 &run.code);
  return run;
}

// A whole archive, to start a target from.
const std::map<std::string, std::string>& Archive() {
  static const std::map<std::string, std::string> archive = [] {
    const fs::path dir = FreshTestDir("target-archive");
    EXPECT_EQ(Export(dir, "", dir / "a").code, 0);
    auto tree = Tree(dir / "a");
    fs::remove_all(dir);
    return tree;
  }();
  return archive;
}

int ArchiveFiles() {
  return int(std::count_if(Archive().begin(), Archive().end(),
                           [](const auto& entry) { return entry.second != "/"; }));
}

void Lay(const fs::path& dir, const std::map<std::string, std::string>& tree) {
  for (const auto& [path, bytes] : tree) {
    if (bytes == "/") {
      fs::create_directories(dir / path);
    } else {
      Write(dir / path, bytes);
    }
  }
}

// The kinds of target a run starts from.
enum class Start { kNewFolder, kFullFolder, kNewZip, kOldZip };
struct Case {
  Start start;
  const char* name;
  const char* extra;
};
constexpr Case kStarts[] = {{Start::kNewFolder, "new/dir", ""},
                            {Start::kFullFolder, "kept", "--force"},
                            {Start::kNewZip, "new.zip", ""},
                            {Start::kOldZip, "old.zip", "--force"}};

// Lays the target of c below root: an earlier archive with the reader's own
// index.html and notes beside it, or an old ZIP.
void Prepare(const fs::path& root, const Case& c) {
  if (c.start == Start::kFullFolder) {
    Lay(root / c.name, Archive());
    Write(root / c.name / "index.html", "mine");
    Write(root / c.name / "notes.txt", "my notes");
  }
  if (c.start == Start::kOldZip) Write(root / c.name, "old zip");
}

// Whether the target of c below root is a whole new archive.
bool Complete(const fs::path& root, const Case& c) {
  const std::map<std::string, std::string> tree = Tree(root / c.name);
  if (c.start == Start::kNewZip || c.start == Start::kOldZip) {
    return tree.size() == 1 && tree.begin()->second.starts_with("PK\x03\x04");
  }
  for (const auto& [path, bytes] : Archive()) {
    const auto it = tree.find(path);
    if (it == tree.end() || it->second != bytes) return false;
  }
  return tree.size() == Archive().size() + (c.start == Start::kFullFolder ? 1 : 0);
}

// Nothing but the target (and tmp, empty) below root.
void ExpectNothingLeft(const fs::path& root, const Case& c, const std::string& context) {
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(root)) left.push_back(e.path().filename());
  const std::string top = fs::path(c.name).begin()->string();
  for (const std::string& name : left) {
    EXPECT_TRUE(name == "tmp" || name == top) << context << ": " << name << " left";
  }
  if (fs::exists(root / "tmp")) {
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << context;
  }
  if (fs::is_directory(root / c.name)) {
    for (const auto& e : fs::recursive_directory_iterator(root / c.name)) {
      EXPECT_NE(e.path().filename().string()[0], '.') << context << ": " << e.path();
    }
  }
}

// A quit request (INT, TERM or HUP) at a random moment of each phase: the
// start, the walk, the music, the pages, the writing and, with every rename
// slowed down by strace, the moves into an existing folder. The export ends
// whole or not at all: 130 and one line, the target as it was, or 0.
TEST(ExportInterrupted, SignalAtAnyMomentLeavesTheTargetAsItWasOrComplete) {
  const bool strace = Installed("strace");
  std::mt19937 random(32);
  const struct {
    const char* name;
    int number;
  } signals[] = {{"INT", 2}, {"TERM", 15}, {"HUP", 1}};
  int interrupted = 0, completed = 0;
  for (int run = 0; run < 32; ++run) {
    const Case& c = kStarts[run % 4];
    const auto signal = signals[random() % 3];
    const bool in_moves = strace && c.start == Start::kFullFolder && run % 8 == 5;
    const int ms = in_moves ? 800 + int(random() % 1200) : int(random() % 1300);
    const fs::path root = FreshTestDir("target-signal");
    fs::create_directories(root / "tmp");
    Prepare(root, c);
    const std::map<std::string, std::string> before = Tree(root / c.name);
    // The signal goes to vok itself, also below strace.
    const std::string vok = Quote(VOK_PROGRAM) + " --export " + c.name + " " + c.extra;
    const std::string start = in_moves ? kUnderStrace +
                                             "-e trace=rename -e inject=rename:delay_enter=4000 " +
                                             vok + " & w=$!; sleep 0.3; p=$(pgrep -P $w)"
                                       : vok + " & w=$!; p=$w";
    const std::string script = "cd " + Quote(root.string()) + " && export TMPDIR=$PWD/tmp; " +
                               start + "; sleep " + std::to_string(ms / 1000.0) + "; kill -" +
                               signal.name + " $p 2>/dev/null; wait $w";
    const std::string context = std::string(c.name) + " " + signal.name + " after " +
                                std::to_string(ms) + " ms" + (in_moves ? " (slow moves)" : "");
    int code = -1;
    RunCommand("sh -c " + Quote(script) + " 2>" + Quote((root / "said").string()), &code);
    const std::string said = Read(root / "said");
    fs::remove(root / "said");
    if (code != 0) {
      ++interrupted;
      // 130 and the line; or, in its first milliseconds, before it listens,
      // ended by the signal itself (128 and its number) with nothing written.
      const std::string line = "vok: export interrupted; " + Quote(c.name) + " left as it was\n";
      EXPECT_TRUE(said == line || said.empty()) << context << ": " << said;
      EXPECT_EQ(code, said == line ? 130 : 128 + signal.number) << context;
      EXPECT_TRUE(Tree(root / c.name) == before) << context;
    } else {
      ++completed;
      EXPECT_EQ(said, "") << context;
      EXPECT_TRUE(Complete(root, c)) << context;
    }
    ExpectNothingLeft(root, c, context);
    fs::remove_all(root);
  }
  EXPECT_GT(interrupted, 16) << completed << " completed";  // most are stopped, in every phase
}

// A rename that fails (injected by strace): the first, one in the middle,
// the last of the moves into an existing folder, and the one rename of a
// new folder or ZIP. One line names the file and the reason; every file
// moved is moved back.
TEST(ExportHeldRename, FailedMoveLeavesTheTargetAsItWas) {
  if (!Installed("strace"))
    GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
  const struct {
    Case target;
    const char* call;
    int when;
    const char* said;
  } cases[] = {
      {kStarts[1], "rename", 1, "vok: cannot move 'kept/"},
      {kStarts[1], "rename", 150, "vok: cannot move 'kept/"},
      {kStarts[1], "rename", 2 * ArchiveFiles() - 1, "vok: cannot move 'kept/"},
      {kStarts[1], "rename", 2 * ArchiveFiles(), "vok: cannot move 'kept/"},
      {kStarts[0], "renameat2", 1, "vok: cannot move the archive into 'new/dir': "},
      {kStarts[2], "renameat2", 1, "vok: cannot move 'new.zip' into place: "},
      {kStarts[3], "rename", 1, "vok: cannot move 'old.zip' into place: "},
  };
  for (const auto& c : cases) {
    const fs::path root = FreshTestDir("target-rename");
    Prepare(root, c.target);
    const std::map<std::string, std::string> before = Tree(root / c.target.name);
    const std::string context =
        std::string(c.target.name) + " " + c.call + " " + std::to_string(c.when);
    const Outcome run =
        Export(root,
               "TMPDIR=" + root.string() + " " + kUnderStrace + "-e trace=" + c.call +
                   " -e inject=" + c.call + ":error=EACCES:when=" + std::to_string(c.when),
               c.target.name, c.target.extra);
    EXPECT_EQ(run.code, 1) << context << ": " << run.said;
    EXPECT_EQ(std::count(run.said.begin(), run.said.end(), '\n'), 1) << run.said;
    EXPECT_EQ(run.said.rfind(c.said, 0), 0u) << context << ": " << run.said;
    EXPECT_NE(run.said.find("Permission denied"), std::string::npos) << run.said;
    if (c.target.start == Start::kFullFolder) {
      EXPECT_NE(run.said.find("(nothing was replaced)"), std::string::npos) << run.said;
    }
    EXPECT_TRUE(Tree(root / c.target.name) == before) << context;
    ExpectNothingLeft(root, c.target, context);
    fs::remove_all(root);
  }
}

// The user the permission cases run as: this one, or nobody when the
// tests run as root (whom no permission stops); empty when there is none.
std::string AsAUser(const fs::path& root) {
  if (geteuid() != 0) return " ";
  if (!Installed("setpriv")) return "";
  RunCommand("chown -R 65534:65534 " + Quote(root.string()));
  return "setpriv --reuid=65534 --regid=65534 --clear-groups";
}

// With --force, a folder or a file of the old archive that cannot be
// changed stops the export before anything moves.
TEST(ExportForce, ReadOnlyFolderOrFileStopsItBeforeAnyChange) {
  const struct {
    const char* read_only;
    const char* said;
  } cases[] = {{"text", "vok: cannot write into the folder 'kept/text': Permission denied\n"},
               {"index.html", "vok: cannot replace 'kept/index.html': Permission denied\n"},
               {"", "vok: cannot make a temporary folder in 'kept': Permission denied\n"}};
  for (const auto& c : cases) {
    const fs::path root = FreshTestDir("target-read-only");
    Prepare(root, kStarts[1]);
    fs::create_directories(root / "tmp");
    const std::string user = AsAUser(root);
    if (user.empty()) GTEST_SKIP() << "running as root without setpriv";
    const fs::path locked = root / "kept" / c.read_only;
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::map<std::string, std::string> before = Tree(root / "kept");
    const Outcome run =
        Export(root, "TMPDIR=" + (root / "tmp").string() + " " + user, "kept", "--force");
    EXPECT_EQ(run.code, 1) << c.read_only;
    EXPECT_EQ(run.said, c.said);
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(Tree(root / "kept") == before) << c.read_only;
    ExpectNothingLeft(root, kStarts[1], c.read_only);
    fs::remove_all(root);
  }
}

// Exports at once into one target: one writes it, every other one is
// refused with one line (by the lock while the first runs, or as the
// target it found); and a target that another program makes while the
// archive is written is not replaced.
TEST(ExportConcurrent, OneWritesTheTargetTheOthersAreRefused) {
  for (const char* name : {"same.zip", "same"}) {
    const fs::path root = FreshTestDir("target-concurrent");
    std::string script = "cd " + Quote(root.string()) + "; for n in 1 2 3 4 5 6; do (" +
                         Quote(VOK_PROGRAM) + " --export " + name +
                         " 2>said-$n; echo $? >code-$n) & " + "done; wait";
    RunCommand(script);
    int written = 0;
    for (int n = 1; n <= 6; ++n) {
      const std::string code = Read(root / ("code-" + std::to_string(n)));
      const std::string said = Read(root / ("said-" + std::to_string(n)));
      if (code == "0\n") {
        ++written;
        EXPECT_EQ(said, "");
      } else {
        EXPECT_EQ(code, "2\n") << said;
        const std::string quoted = Quote(name);
        EXPECT_TRUE(
            said == "vok: another export is writing " + quoted + " (it is left to that one)\n" ||
            said == "vok: " + quoted + " exists (--force replaces it)\n" ||
            said == "vok: " + quoted + " is not empty (--force writes into it all the same)\n")
            << said;
      }
      fs::remove(root / ("code-" + std::to_string(n)));
      fs::remove(root / ("said-" + std::to_string(n)));
    }
    EXPECT_EQ(written, 1) << name;
    const Case c{Start::kNewZip, name, ""};
    EXPECT_TRUE(std::string(name) == "same" ? Tree(root / name) == Archive() : Complete(root, c));
    ExpectNothingLeft(root, c, name);
    fs::remove_all(root);
  }
  // Made by another program while the walk runs: a ZIP, a folder.
  const struct {
    const char* name;
    const char* make;
    const char* said;
  } made[] = {{"made.zip", "echo mine >made.zip",
               "vok: 'made.zip' was made by another program while the archive was written "
               "(--force replaces it)\n"},
              {"made", "mkdir made && echo mine >made/notes.txt",
               "vok: 'made' was made by another program while the archive was written\n"}};
  for (const auto& m : made) {
    const fs::path root = FreshTestDir("target-made");
    int code = -1;
    const std::string said =
        RunCommand("cd " + Quote(root.string()) + " && (" + Quote(VOK_PROGRAM) + " --export " +
                       m.name + " 2>&1 & sleep 0.3; " + m.make + "; wait $!; exit $?)",
                   &code);
    EXPECT_EQ(code, 2) << m.name;
    EXPECT_EQ(said, m.said);
    const std::map<std::string, std::string> tree = Tree(root / m.name);
    EXPECT_EQ(tree.size(), 1u) << m.name;
    EXPECT_EQ(tree.begin()->second, "mine\n") << m.name;
    ExpectNothingLeft(root, {Start::kNewZip, m.name, ""}, m.name);
    fs::remove_all(root);
  }
}

// A TMPDIR that is missing, full (a small tmpfs of its own) or cannot be
// written: the work folder goes beside the target and the export is
// whole; where neither place can be used, one line names both and why.
TEST(ExportWorkFolder, UnusableTmpdirMovesItBesideTheTarget) {
  const struct {
    const char* what;
    const char* prefix;  // with ROOT for the test's folder
    bool as_user;
  } cases[] = {
      {"missing", "TMPDIR=/nonexistent/tmp", false},
      {"a file", "TMPDIR=ROOT/file", false},
      {"full",
       "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs ROOT/tmp && TMPDIR=ROOT/tmp \"$0\" "
       "\"$@\"'",
       false},
      {"unwritable", "TMPDIR=ROOT/tmp", true},
  };
  for (const auto& c : cases) {
    for (const Case& target : {kStarts[0], kStarts[2]}) {
      const fs::path root = FreshTestDir("target-work");
      fs::create_directories(root / "tmp");
      Write(root / "file", "");
      std::string prefix = c.prefix;
      for (size_t at; (at = prefix.find("ROOT")) != std::string::npos;)
        prefix.replace(at, 4, root.string());
      if (c.what == std::string("full") &&
          RunCommand("unshare -m true 2>&1 && echo ok") != "ok\n") {
        GTEST_SKIP() << "no mount namespace here for a full TMPDIR";
      }
      if (c.as_user) {
        const std::string user = AsAUser(root);
        if (user.empty()) GTEST_SKIP() << "running as root without setpriv";
        fs::permissions(root / "tmp", fs::perms::owner_read | fs::perms::owner_exec);
        prefix += " " + user;
      }
      const Outcome run = Export(root, prefix, target.name, target.extra);
      EXPECT_EQ(run.code, 0) << c.what << " " << target.name << ": " << run.said;
      EXPECT_EQ(run.said, "") << c.what;
      EXPECT_TRUE(Complete(root, target)) << c.what << " " << target.name;
      fs::remove(root / "file");
      fs::permissions(root / "tmp", fs::perms::owner_all);
      ExpectNothingLeft(root, target, c.what);
      fs::remove_all(root);
    }
  }
  // Neither: a missing TMPDIR, and an existing folder it cannot write in.
  const fs::path root = FreshTestDir("target-work");
  Prepare(root, kStarts[1]);
  const std::string user = AsAUser(root);
  if (user.empty()) GTEST_SKIP() << "running as root without setpriv";
  fs::permissions(root / "kept", fs::perms::owner_read | fs::perms::owner_exec);
  const Outcome run = Export(root, "TMPDIR=/nonexistent/tmp " + user, "kept", "--force");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.said,
            "vok: cannot make a work folder (TMPDIR '/nonexistent/tmp': No such file or "
            "directory; in 'kept': Permission denied)\n");
  fs::permissions(root / "kept", fs::perms::owner_all);
  fs::remove_all(root);
}

// Paths in messages as the headless host shows them: a control byte as
// \xNN, in quotes; a ZIP name ending in "/" says so.
TEST(ExportMessages, PathsAreQuotedAndTheRealProblemNamed) {
  const fs::path root = FreshTestDir("target-messages");
  fs::create_directories(root / "folder.zip");
  const struct {
    const char* target;
    const char* said;
  } cases[] = {
      {"no\x1b[31mRED/x.zip",
       "vok: cannot write 'no\\x1B[31mRED/x.zip': there is no folder 'ROOT/no\\x1B[31mRED'\n"},
      {"slash.zip/",
       "vok: 'slash.zip/' ends in a folder separator: a ZIP file is named without one\n"},
      {"folder.zip", "vok: 'folder.zip' is a folder, not a ZIP file\n"},
  };
  for (const auto& c : cases) {
    std::string expected = c.said;
    if (const size_t at = expected.find("ROOT"); at != std::string::npos) {
      expected.replace(at, 4, root.string());
    }
    const Outcome run = Export(root, "", c.target);
    EXPECT_EQ(run.code, 2) << c.target;
    EXPECT_EQ(run.said, expected);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  fs::remove_all(root);
}

}  // namespace
