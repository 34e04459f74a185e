#pragma once
// How every build-time tool reports that it cannot do its work: one line
// "tool: what is wrong" on standard error, and exit code 1; and how each
// answers --help: its usage on standard output, and exit code 0.
#include <cstdio>
#include <cstring>
#include <string>

inline int ToolFail(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 1;
}

// True (after printing `usage`) when the command line asks for help.
inline bool ToolHelp(int argc, char** argv, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s", usage);
      return true;
    }
  }
  return false;
}
