// What the bible, the release table and the reviews' own texts say about
// the reviews, against the compiled records: the issue's texts agree, and
// each kind of disagreement is named.
#include "cross_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/read_file.h"

namespace {

// The root of the source tree, from the environment. An unset variable becomes "", as a
// std::string cannot be made from a null pointer; both tests assert that it is not empty before
// they build an Issue, whose paths start with it.
std::string Source() {
  const char* dir = std::getenv("VOK_SOURCE_DIR");
  return dir ? dir : "";
}

// A failed read is recorded with EXPECT, since ASSERT needs a void function, and the text is
// returned as it then stands.
std::string ReadText(const std::string& path) {
  std::string text;
  EXPECT_TRUE(host::ReadFile(path, text)) << path;
  return text;
}

// Changes the first place where `from` stands and leaves later ones alone, so `from` must be long
// enough to pick its spot. A missing `from` fails the test here, when an asset's wording no longer
// fits the table below.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Each object reads the assets anew, so a case can spoil its copy without touching the next one.
struct Issue {
  std::vector<SourceFile> reviews;
  std::string bible = ReadText(Source() + "/assets/README.md");
  std::string table = ReadText(Source() + "/assets/articles/101-warez-in-this-issue.txt");
  Issue() {
    std::vector<Diagnostic> problems;
    EXPECT_TRUE(ReadReviews(WalkIssueFolder(Source() + "/assets"), reviews, problems));
  }
  // The first disagreement of all three checks, or "".
  std::string Check() const {
    // Compiles the reviews as they now stand, so an edited source reaches the records. A compile
    // error is returned in place of a finding.
    IssueFiles files;
    const std::string error = CompileIssue(reviews, IssueLimits{}, files);
    if (!error.empty()) return error;
    // The list is built before the loop starts, so all three checks have run by then; its order
    // decides which finding is returned.
    for (const std::string& found : {CheckDeductionsStated(files), CheckBible(bible, files),
                                     CheckReleaseTable(table, files)}) {
      if (!found.empty()) return found;
    }
    return "";
  }
};

TEST(CrossChecks, TheIssueAgreesWithItself) {
  ASSERT_FALSE(Source().empty());
  EXPECT_EQ(Issue().Check(), "");
}

TEST(CrossChecks, EachDisagreementIsNamed) {
  ASSERT_FALSE(Source().empty());
  const struct {
    const char* what;
    std::function<void(Issue&)> change;
    const char* message;
  } cases[] = {
      {"a deduction the text does not name",
       [](Issue& i) { Replace(i.reviews[3].text, "quality: 18", "quality: 17"); },
       "review 3 (Skyhawk Vanguard): the text names 2 points off quality, but 20 - quality is "
       "3: say \"three points off quality\""},
      {"a penalty the record does not carry",
       [](Issue& i) { Replace(i.reviews[4].text, "penalty: 5", "penalty: 0"); },
       "review 4 (Redline Rally '94): the text names 5 points of penalty, but the penalty is 0: "
       "name no points of penalty"},
      {"a deduction in other words",
       [](Issue& i) {
         Replace(i.reviews[1].text, "two points off quality", "some points off quality");
       },
       "review 1 (Dominion of Ash): cannot count \"some points off quality\""},
      {"a group score rounded the other way",
       [](Issue& i) { Replace(i.bible, "QUASAR 171.6", "QUASAR 171.5"); },
       "bible, group scores: QUASAR is 171.5, its game scores add up to 171.6"},
      {"a group score missing", [](Issue& i) { Replace(i.bible, ", REDSHIFT 26.4", ""); },
       "bible, group scores: 6 groups listed, 7 have releases"},
      {"a reviewer swapped",
       [](Issue& i) {
         // Both names are padded to 11 characters, so the table's columns stay in place and the
         // name is the one difference.
         Replace(i.bible, "| Aerodyne   05/11/94   | Nightjar   |",
                 "| Aerodyne   05/11/94   | Vexed      |");
       },
       "bible, reviewed releases, record 3: the reviewer is \"Vexed\", the record says "
       "\"Nightjar\""},
      {"a group's reviews miscounted",
       [](Issue& i) { Replace(i.bible, "2 (reviews 2, 7)", "2 (reviews 2, 8)"); },
       "bible, release groups, #12: the releases is \"2 (reviews 2, 8)\""},
      {"a release table date",
       [](Issue& i) { Replace(i.table, "MANTIS    05/14/94", "MANTIS    05/15/94"); },
       "release table, row 5: the date is \"05/15/94\", the record says \"05/14/94\""},
      {"a release table group count",
       [](Issue& i) { Replace(i.table, "  LODESTAR  2", "  LODESTAR  3"); },
       "release table, releases by group: LODESTAR has 3, the records 2"},
  };
  for (const auto& c : cases) {
    Issue issue;
    c.change(issue);
    const std::string found = issue.Check();
    // rfind at position 0 can match at the start alone: the finding must begin with the message
    // and may go on after it.
    EXPECT_EQ(found.rfind(c.message, 0), 0u) << c.what << ": " << found;
  }
}

}  // namespace
