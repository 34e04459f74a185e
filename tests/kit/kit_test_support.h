#pragma once
// What the kit's tests share: a path quoted for sh, vok-kit run with its
// arguments, and a copy of the shipped issue with one edit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "command.h"
#include "host/read_file.h"
#include "test_dir.h"

inline std::string Quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (const char ch : path.string()) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// vok-kit with the arguments (each quoted) in `cwd`, or here when it is
// empty; its standard output and errors together, its exit code in `code`.
inline std::string RunKit(std::initializer_list<std::string> args, int& code,
                          const std::filesystem::path& cwd = {}) {
  std::string command = cwd.empty() ? "" : "cd " + Quoted(cwd) + " && ";
  command += "'" VOK_KIT "'";
  for (const std::string& arg : args) command += " " + Quoted(arg);
  return RunCommand(command + " 2>&1", &code);
}

// The build folder the build tests of one run share, the default one of an
// issue named "issue" beside it: each test builds its issue there in turn,
// as an editor's next build reuses the last, so the engine's own objects are
// built once and each later issue rebuilds what its files make. In the
// tests' own build folder, below the checkout, named for this process: so
// that ccache gives the compiler the same paths, relative to it, in every
// run and every checkout, and finds the objects of the last run or of
// another checkout's (cmake/ccache.cmake). Removed when the run ends.
inline const std::filesystem::path& SharedBuild() {
  static const struct Folder {
    std::filesystem::path path = std::filesystem::current_path() /
                                 ("vok-kit-build-" + std::to_string(::getpid())) / "issue-build";
    Folder() {
      std::filesystem::remove_all(path.parent_path());
      std::filesystem::create_directories(path.parent_path());
    }
    ~Folder() { std::filesystem::remove_all(path.parent_path()); }
  } folder;
  return folder.path;
}

// The shipped folder copied to `dir`, each text `from` of its manifest made
// `to`.
inline void CopyIssue(const std::filesystem::path& dir,
                      std::initializer_list<std::pair<std::string, std::string>> edits) {
  std::filesystem::copy(std::filesystem::path(std::getenv("VOK_SOURCE_DIR")) / "assets", dir,
                        std::filesystem::copy_options::recursive);
  std::string text;
  ASSERT_TRUE(host::ReadFile(dir / "issue.txt", text));
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  std::ofstream(dir / "issue.txt", std::ios::binary) << text;
}

// The credits line the build tests give their copy of the shipped issue.
inline constexpr const char* kShippedCreditsEnd =
    "still reads the text files.   Issue #7: late July.";
inline constexpr const char* kCopyCreditsEnd = "reads issue #7.   Issue #8: autumn.";
