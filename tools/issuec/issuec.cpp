// issuec: compiles the review sources into the issue's index and text files.
//
//   issuec [--lines N] [--records N] [--bible FILE] [--release-table FILE]
//          <issue dir> <vokissue.idx> <vokissue.txt>
//
// The sources are the reviews of the issue's folder, reviews/NN-*.txt
// (issue_folder.h), taken in name order; file order is record order. --lines and --records
// give the expected total of text lines and the expected number of
// reviews; --bible and --release-table name the issue's bible and the
// article with the table of its releases, whose facts about the reviews
// must agree with the records (cross_checks.h), as must the deductions
// each review's text names. A broken rule is printed as "file:line:
// message", nothing is written and the exit code is 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cross_checks.h"
#include "host/parse_number.h"
#include "host/read_file.h"
#include "issue_source.h"
#include "issue_text.h"
#include "tool_fail.h"

namespace {

int Fail(const std::string& message) {
  return ToolFail("issuec", message);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

constexpr const char* kUsage =
    "usage: issuec [--lines N] [--records N] [--bible FILE] [--release-table FILE] "
    "<issue dir> <out.idx> <out.txt>\n"
    "Compiles the reviews of the issue's folder into its index and text files.\n";

int main(int argc, char** argv) {
  if (ToolHelp(argc, argv, kUsage)) return 0;
  IssueLimits limits;
  std::string bible_path, table_path;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--lines" || arg == "--records") && i + 1 < argc) {
      int64_t n = 0;
      if (!host::ParseNumber(argv[++i], 0, INT32_MAX, n)) return Fail(arg + " takes a count");
      (arg == "--lines" ? limits.expected_lines : limits.expected_records) = int(n);
    } else if ((arg == "--bible" || arg == "--release-table") && i + 1 < argc) {
      (arg == "--bible" ? bible_path : table_path) = argv[++i];
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 3) return Fail(kUsage);
  IssueFolder folder;
  if (!WalkForTool(paths[0], folder)) return 1;
  std::vector<SourceFile> sources;
  std::vector<Diagnostic> problems;
  if (!ReadReviews(folder, sources, problems)) {
    PrintDiagnostics(stderr, problems);
    return 1;
  }
  IssueFiles issue;
  const std::string error = CompileIssue(sources, limits, issue);
  if (!error.empty()) return Fail(error);
  const std::string stated = CheckDeductionsStated(issue);
  if (!stated.empty()) return Fail(stated);
  for (const auto& [path, check] :
       {std::pair{bible_path, &CheckBible}, std::pair{table_path, &CheckReleaseTable}}) {
    if (path.empty()) continue;
    std::string text;
    if (!host::ReadFile(path, text)) return Fail(path + ": cannot read");
    const std::string disagreement = check(text, issue);
    if (!disagreement.empty()) return Fail(path + ": " + disagreement);
  }
  if (!WriteFile(paths[1], issue.index)) return Fail(paths[1] + ": cannot write");
  if (!WriteFile(paths[2], issue.text)) return Fail(paths[2] + ": cannot write");
  return 0;
}
