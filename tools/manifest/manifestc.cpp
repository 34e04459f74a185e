// manifestc: compiles the issue's manifest into the program's tables.
//
//   manifestc <issue dir> <issue_data.h>
//
// Every broken rule is printed as "file:line:column: message" (manifest.h);
// then nothing is written and the exit code is 1.
#include <cstdio>
#include <fstream>
#include <string>

#include "issue_folder.h"
#include "issue_text.h"
#include "manifest.h"
#include "tool_fail.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: manifestc <issue dir> <issue_data.h>\n"
      "Compiles the issue's manifest, issue.txt, into the program's tables.\n";
  if (ToolHelp(argc, argv, kUsage)) return 0;
  if (argc != 3) return ToolFail("manifestc", kUsage);
  IssueFolder folder;
  if (!WalkForTool(argv[1], folder)) return 1;
  const IssueFile* file = folder.Find("issue.txt");
  if (file == nullptr) return ToolFail("manifestc", std::string(argv[1]) + " has no issue.txt");
  std::vector<Diagnostic> problems;
  std::string text;
  manifest::Manifest m;
  if (!ReadIssueText(*file, text, problems) ||
      !manifest::ReadManifest(file->path.string(), text, m, problems)) {
    PrintDiagnostics(stderr, problems);
    return 1;
  }
  const std::string header = manifest::ManifestHeader(m, "the issue's issue.txt");
  std::ofstream out(argv[2], std::ios::binary);
  out << header;
  if (!out) return ToolFail("manifestc", std::string("cannot write ") + argv[2]);
  return 0;
}
