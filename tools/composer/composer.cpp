// composer: writes the tune as a module, or checks a module file.
//   composer OUT.mod            write "Afterglow" to OUT.mod
//   composer --starter OUT.mod  write "Fresh Ink", a starter issue's tune
//   composer --check FILE       list every rule FILE breaks; exit code 1 if any
// The tunes themselves, their keys, tempi and forms, are described in song.h
// and starter_song.h.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/read_file.h"
#include "module.h"
#include "song.h"
#include "starter_song.h"
#include "tool_fail.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: composer OUT.mod | composer --starter OUT.mod | composer --check FILE\n"
      "Writes the issue's tune or a starter issue's as a module, or lists every rule\n"
      "of the player a module breaks.\n";
  if (ToolHelp(argc, argv, kUsage)) return 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--check") {
    std::vector<uint8_t> bytes;
    if (!host::ReadFile(args[1], bytes)) {
      std::fprintf(stderr, "composer: cannot read %s\n", args[1].c_str());
      return 1;
    }
    const std::vector<std::string> problems = CheckModule(bytes);
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "%s: %s\n", args[1].c_str(), problem.c_str());
    }
    return problems.empty() ? 0 : 1;
  }
  const bool starter = args.size() == 2 && args[0] == "--starter";
  if (args.size() != 1 && !starter) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const std::vector<uint8_t> bytes =
      starter ? ComposeStarterSong() : WriteModule(ComposeAfterglow());
  for (const std::string& problem : CheckModule(bytes)) {
    std::fprintf(stderr, "composer: %s\n", problem.c_str());
    return 1;
  }
  const std::string& path = args.back();
  if (path.starts_with("-")) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "composer: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
