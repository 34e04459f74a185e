#pragma once
// What the kit's tests share: a path quoted for sh, vok-kit run with its
// arguments, a copy of the shipped issue with one edit, and the guide's
// blocks of commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
// issue named "pulse" beside it (the guide's): each test builds its issue there in turn,
// as an editor's next build reuses the last, so the engine's own objects are
// built once and each later issue rebuilds what its files make. In the
// tests' own build folder, below the checkout, named for this process: so
// that ccache gives the compiler the same paths, relative to it, in every
// run and every checkout, and finds the objects of the last run or of
// another checkout's (cmake/ccache.cmake). Removed when the run ends.
inline const std::filesystem::path& SharedBuild() {
  static const struct Folder {
    std::filesystem::path path = std::filesystem::current_path() /
                                 ("vok-kit-build-" + std::to_string(::getpid())) / "pulse-build";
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

// The pictures of the folder drawn again from its manifest, as the guide
// says after a change of the words they show (artgen).
inline void DrawArtAgain(const std::filesystem::path& dir) {
  int code = -1;
  const std::string out = RunCommand("'" VOK_ARTGEN "' " + Quoted(dir) + " 2>&1", &code);
  ASSERT_EQ(code, 0) << out;
}

// The credits line the build tests give their copy of the shipped issue.
inline constexpr const char* kShippedCreditsEnd =
    "still reads the text files.   Issue #7: late July.";
inline constexpr const char* kCopyCreditsEnd = "reads issue #7.   Issue #8: autumn.";

// The lines of the first ```sh block after the heading of the guide.
inline std::vector<std::string> GuideBlock(const std::string& guide, const std::string& heading) {
  std::vector<std::string> lines;
  const size_t at = guide.find("\n" + heading + "\n");
  EXPECT_NE(at, std::string::npos) << heading;
  size_t start = guide.find("```sh\n", at);
  const size_t end = guide.find("```\n", start + 6);
  if (at == std::string::npos || start == std::string::npos || end == std::string::npos) {
    return lines;
  }
  for (start += 6; start < end;) {
    const size_t stop = guide.find('\n', start);
    lines.push_back(guide.substr(start, stop - start));
    start = stop + 1;
  }
  return lines;
}

// A guide's line with ~ the home folder the test gives it.
inline std::string AtHome(std::string line, const std::filesystem::path& home) {
  for (size_t at = line.find('~'); at != std::string::npos; at = line.find('~', at)) {
    line.replace(at, 1, Quoted(home));
  }
  return line;
}

// The guide, docs/making-an-issue.md.
inline std::string Guide() {
  std::string guide;
  EXPECT_TRUE(host::ReadFile(
      std::filesystem::path(std::getenv("VOK_SOURCE_DIR")) / "docs/making-an-issue.md", guide));
  return guide;
}
