#pragma once
// `vok-kit build`: the engine built for another issue's folder, into a
// build folder of its own, with that issue's archive beside it.
//
// BuildIssue checks the folder first (folder_checks.h) and prints every
// broken rule; only a folder without one is built. It then configures the
// engine's sources (engine_dir) with VOK_ISSUE_DIR set to the folder into
// `out`, builds `vok` there and writes the issue's archive as
// `out/archive` with it; then, unless `native_only`, where their compilers are here, the web
// site (`out/web/site`, with Debian's emscripten) and `vok.exe`
// (`out/windows/src/vok.exe`, with MinGW-w64 and the libraries
// scripts/mingw-deps.sh builds, whose prefix VOK_MINGW_PREFIX names). It
// prints the path of each thing made. The programs are run directly with their
// arguments, never through a shell, so no name of a folder can become a
// command. Returns the exit code: 0 built, 1 a broken rule or a failed
// step (named on stderr).
#include <filesystem>

//
// The build folder must be new, empty or the folder of an earlier build
// (it holds the mark kBuildMark); any other is refused, nothing touched. The
// compilers' output is shown with `verbose` only, else kept in
// `out/build.log` and its end shown when a step fails.
struct BuildOptions {
  bool native_only = false;
  bool verbose = false;
};
int BuildIssue(const std::filesystem::path& engine_dir, const std::filesystem::path& issue_dir,
               const std::filesystem::path& out, BuildOptions options);

// After a change of the issue's files: vok built again in `out`, the
// folder of an earlier BuildIssue (CMake sees what changed), and with
// `archive` the archive written again. False (said on stderr) when a step
// fails.
bool RebuildIssue(const std::filesystem::path& out, BuildOptions options, bool archive);

// The file a build folder of vok-kit holds.
inline constexpr const char* kBuildMark = "vok-kit-build.txt";

// The build folder when none is given: the issue's folder's path with
// "-build" added, beside it ("pulse/" gives "pulse-build", not a folder
// inside the issue).
std::filesystem::path DefaultBuildFolder(const std::filesystem::path& issue_dir);
