// artgen: draws an issue's art again from its generators and its words.
//
//   artgen <issue dir>
//
// Reads the words from <issue dir>/issue.txt (issue_art.h says which) and
// writes balls.txt, background.png, intro_logo.png and advert.png into
// <issue dir>/art; the menu font (glyphs-5x5.txt, glyphs-6x6.txt) there is
// drawn by hand and only read.
#include <cstdio>
#include <string>

#include "issue_art.h"
#include "issue_folder.h"
#include "issue_text.h"
#include "manifest.h"
#include "tool_fail.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: artgen <issue dir>\n"
      "Draws the issue's pictures and balls again, with the title, issue line and advert\n"
      "words of its issue.txt, into its art/ folder.\n";
  if (ToolHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) return ToolFail("artgen", kUsage);
  const IssueFolder folder = WalkIssueFolder(argv[1]);
  std::vector<Diagnostic> problems = folder.problems;
  const IssueFile* file = folder.Find("issue.txt");
  if (file == nullptr && problems.empty()) {
    problems.push_back({(folder.dir / "issue.txt").string(), 0, 0, "is missing"});
  }
  std::string text;
  manifest::Manifest m;
  if (!problems.empty() || !ReadIssueText(*file, text, problems) ||
      !manifest::ReadManifest(file->path.string(), text, m, problems)) {
    PrintDiagnostics(stderr, problems);
    return 1;
  }
  std::string error;
  if (!WriteIssueArt(ArtWordsOf(m), (folder.dir / "art").string(), error)) {
    return ToolFail("artgen", error);
  }
  return 0;
}
