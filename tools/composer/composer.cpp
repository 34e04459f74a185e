// composer: writes the tune as a module, or checks a module file.
//   composer OUT.mod      write "Afterglow" to OUT.mod
//   composer --check FILE list every rule FILE breaks; exit code 1 if any
// The tune itself, its key, tempo and form, is described in song.h.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/read_file.h"
#include "module.h"
#include "song.h"

int main(int argc, char** argv) {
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
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: composer OUT.mod | composer --check FILE\n");
    return 2;
  }
  const std::vector<uint8_t> bytes = WriteModule(ComposeAfterglow());
  for (const std::string& problem : CheckModule(bytes)) {
    std::fprintf(stderr, "composer: %s\n", problem.c_str());
    return 1;
  }
  std::ofstream out(args[0], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "composer: cannot write %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}
