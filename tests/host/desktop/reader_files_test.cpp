// Where the window's files for the reader go, and its run folders.
#include "host/reader_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "host/run_folder.h"
#include "test_dir.h"

namespace {

// As xdg-user-dir reads user-dirs.dirs: "$HOME/..." or an absolute path,
// quoted, with backslash escapes; the last line of a key counts.
TEST(ReaderFiles, UserDirsValues) {
  struct Case {
    const char* text;
    const char* want;
  };
  // The last path element shows the rule for the variable: "$HOME" counts only when a slash or the
  // closing quote follows, so "$HOME/Pictures" becomes "/home/r/Pictures" while "$HOMEX/a" gives
  // an empty result. An empty result also stands for a relative path, a missing closing quote, a
  // key that merely starts with the wanted one, and no entry.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/r/Pictures"},
      {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"",
       "/home/r/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics"},
      {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/r/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/r"},
      {"XDG_PICTURES_DIR=\"$HOMEX/a\"\n", ""},
      {"XDG_PICTURES_DIR=\"relative/a\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", ""},
      {"XDG_PICTURES_DIRX=\"/a\"\n", ""},
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::UserDirsValue(c.text, "XDG_PICTURES_DIR", "/home/r"), c.want) << c.text;
  }
}

// A taken name gets -2, -3, ...: never an overwrite, and the folder is made.
TEST(ReaderFiles, NamesAreNumberedNeverReplaced) {
  // Neither Pictures nor VOK is made here, so the first reservation has to create both levels.
  const std::filesystem::path dir = FreshTestDir("reader-files") / "Pictures" / "VOK";
  const char* const want[] = {"vok-1.png", "vok-1-2.png", "vok-1-3.png"};
  for (const char* name : want) {
    std::filesystem::path path;
    std::string reason;
    ASSERT_TRUE(host::ReserveFile(dir, "vok-1", ".png", path, reason)) << reason;
    EXPECT_EQ(path, dir / name);
    // Occupies the name for the next round and leaves a text by which the second loop can tell
    // that no later reservation emptied or replaced the file.
    std::ofstream(path) << "kept";
  }
  for (const char* name : want) {
    std::ifstream in(dir / name);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept") << name;
  }
  std::filesystem::path path;
  std::string reason;
  // A regular file stands where a parent folder is needed, so making the folder fails whatever the
  // user's permissions.
  std::ofstream(dir.parent_path() / "file") << "x";
  EXPECT_FALSE(host::ReserveFile(dir.parent_path() / "file" / "VOK", "a", ".png", path, reason));
  EXPECT_NE(reason.find("cannot make the folder"), std::string::npos) << reason;
  std::filesystem::remove_all(dir.parent_path().parent_path());
}

TEST(ReaderFiles, KindsGoToTheirFoldersOrAllToSaveDir) {
  // A folder given by the caller is used as it is, with no VOK added; an empty one selects the
  // desktop folder for that kind, with VOK below it.
  EXPECT_EQ(host::KeepsakeFolder(host::Keepsake::kScreenshot, "/x/y"), "/x/y");
  EXPECT_EQ(host::KeepsakeFolder(host::Keepsake::kExtract, "/x/y"), "/x/y");
  EXPECT_EQ(host::KeepsakeFolder(host::Keepsake::kRecording, ""),
            host::DesktopFolder(host::Keepsake::kRecording) / "VOK");
}

TEST(RunFolder, NamesCarryTheProcess) {
  struct Case {
    const char* name;
    bool run;
    uint64_t pid;
  };
  // A run folder's name needs digits after "vok-run-", then a dash and a suffix: "vok-run-7-x"
  // yields 7, "vok-run-1234" lacks the suffix and "vok-run--abc" the digits.
  for (const Case& c : {Case{"vok-run-1234-Ab3dEf", true, 1234}, Case{"vok-run-7-x", true, 7},
                        Case{"vok-run-1234", false, 0}, Case{"vok-run--abc", false, 0},
                        Case{"vok-runner-12-abc", false, 0}, Case{"vok-touch-6UOJpI", false, 0},
                        Case{"vok-12-abc", false, 0}, Case{"other", false, 0}}) {
    uint64_t pid = 0;
    EXPECT_EQ(host::RunFolderPid(c.name, pid), c.run) << c.name;
    if (c.run) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

// Made only the user's, under $TMPDIR when there is no runtime folder, and
// removed whole.
TEST(RunFolder, MadePrivateAndRemovedWhole) {
  const std::filesystem::path root = FreshTestDir("run-folder-root");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Copied before the variable is unset, because the pointer from getenv may not outlive that
  // change.
  const std::string saved_runtime = runtime ? runtime : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("TMPDIR", root.c_str(), 1);
  std::filesystem::path folder;
  std::string error;
  ASSERT_TRUE(host::MakeRunFolder(folder, error)) << error;
  EXPECT_EQ(folder.parent_path(), root);
  uint64_t pid = 0;
  // The name just made must parse back to this process.
  EXPECT_TRUE(host::RunFolderPid(folder.filename().string(), pid));
  EXPECT_EQ(pid, uint64_t(::getpid()));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: 0700 is full access for the owner
  // and none for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // With a file inside, removing just an empty directory would not be enough.
  std::ofstream(folder / "Tunnel_F.rev") << "x";
  host::RemoveRunFolder(folder);
  EXPECT_FALSE(std::filesystem::exists(folder));
  ::unsetenv("TMPDIR");
  if (!saved_runtime.empty()) ::setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  std::filesystem::remove_all(root);
}

}  // namespace
