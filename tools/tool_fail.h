#pragma once
// How every build-time tool reports that it cannot do its work: one line
// "tool: what is wrong" on standard error, and exit code 1.
#include <cstdio>
#include <string>

inline int ToolFail(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 1;
}
