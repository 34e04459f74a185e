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

#include "host/read_file.h"
#include "issue_art.h"
#include "manifest.h"
#include "tool_fail.h"

int main(int argc, char** argv) {
  if (argc != 2) return ToolFail("artgen", "usage: artgen <issue dir>");
  const std::string dir = argv[1];
  const std::string manifest_path = dir + "/issue.txt";
  std::string text;
  if (!host::ReadFile(manifest_path, text))
    return ToolFail("artgen", "cannot read " + manifest_path);
  manifest::Manifest m;
  std::vector<manifest::Diagnostic> problems;
  if (!manifest::ReadManifest(manifest_path, text, m, problems)) {
    for (const manifest::Diagnostic& d : problems) std::fprintf(stderr, "%s\n", d.Text().c_str());
    return 1;
  }
  std::string error;
  if (!WriteIssueArt(ArtWordsOf(m), dir + "/art", error)) return ToolFail("artgen", error);
  return 0;
}
