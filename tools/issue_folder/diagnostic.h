#pragma once
// One broken rule of an issue's folder, as every tool of the kit reports it:
// "file:line:column: what is wrong", the file's path as given, line or
// column 0 where the rule concerns the whole file or line.
#include <cstdio>
#include <string>
#include <vector>

struct Diagnostic {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
  // "file:line:column: message", every control byte of it shown as \xNN so
  // that nothing read from a file reaches the terminal as a command.
  std::string Text() const;
};

// Control bytes (below 0x20, and 0x7F) of `text` as \xNN, the rest as it is.
std::string Printable(const std::string& text);

// Prints the diagnostics one a line, at most kMaxShownPerFile of one file
// and then how many more that file has.
inline constexpr int kMaxShownPerFile = 20;
void PrintDiagnostics(std::FILE* out, const std::vector<Diagnostic>& problems);
