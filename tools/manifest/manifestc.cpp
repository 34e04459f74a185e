// manifestc: compiles the manifest into the program's tables.
//
//   manifestc <issue.txt> <issue_data.h>
//
// Every broken rule is printed as "file:line:column: message" (manifest.h);
// then nothing is written and the exit code is 1.
#include <cstdio>
#include <fstream>
#include <string>

#include "host/read_file.h"
#include "manifest.h"
#include "tool_fail.h"

int main(int argc, char** argv) {
  if (argc != 3) return ToolFail("manifestc", "usage: manifestc <issue.txt> <issue_data.h>");
  std::string text;
  if (!host::ReadFile(argv[1], text))
    return ToolFail("manifestc", std::string("cannot read ") + argv[1]);
  manifest::Manifest m;
  std::vector<manifest::Diagnostic> problems;
  if (!manifest::ReadManifest(argv[1], text, m, problems)) {
    for (const manifest::Diagnostic& d : problems) std::fprintf(stderr, "%s\n", d.Text().c_str());
    return 1;
  }
  const std::string header = manifest::ManifestHeader(m, "the issue's issue.txt");
  std::ofstream out(argv[2], std::ios::binary);
  out << header;
  if (!out) return ToolFail("manifestc", std::string("cannot write ") + argv[2]);
  return 0;
}
