/*
 * Compares what an issue's texts state about its reviews with the review records. Records are read
 * in place from the index, with FieldByKey giving the offset of a field, and the texts are cut
 * into lines, table cells or regex matches. Both sides are then mostly compared as strings, so the
 * spelling in the text has to be that of the record. The public checks return an empty string when
 * all agrees and otherwise a message about the first difference, so the order of the tests decides
 * what is reported.
 */
#include "cross_checks.h"

#include <map>
#include <regex>
#include <vector>

#include "content/number_texts.h"

namespace {

// The division drops an incomplete record at the end of the index.
size_t RecordCount(const IssueFiles& issue) {
  return issue.index.size() / kRecordSize;
}
// Does not check `n`, which the callers must keep below RecordCount. The pointer goes into
// issue.index and is good as long as that is unchanged.
const uint8_t* Record(const IssueFiles& issue, size_t n) {
  return issue.index.data() + n * kRecordSize;
}
std::string Text(const uint8_t* record, const char* key) {
  return RecordString(record, FieldByKey(key).offset);
}
int Byte(const uint8_t* record, const char* key) {
  return record[FieldByKey(key).offset];
}
std::string GroupName(const uint8_t* record) {
  // Number 0 means that the name is written out in the record's own text field. The remainder
  // keeps other numbers within 0..kGroupCount.
  const int g = Byte(record, "group number");
  return g != 0 ? std::string(kGroupNameTexts[g % (kGroupCount + 1)].short_name)
                : Text(record, "group text");
}
std::string Title(const IssueFiles& issue, size_t n) {
  return "review " + std::to_string(n) + " (" + Text(Record(issue, n), "game name") + ")";
}

// A line break at the very end adds no empty line, but empty lines in between are kept:
// "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// Strips spaces only; a tab counts as content.
std::string Trim(std::string s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Runs of blanks as one space, none at the ends.
std::string Collapse(const std::string& s) {
  std::string out;
  for (const char c : s) {
    // A space is kept only after another character, so one may be left at the end, which Trim then
    // removes.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  return Trim(out);
}

// The cells of a Markdown table row, trimmed and in code page 437 like the
// records (a cell the PC cannot show stays as it is, and differs); empty
// for any other line.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  // The length test refuses a lone "|", which would count as both the opening and the closing bar.
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return cells;
  size_t start = 1;
  // Begins after the opening bar, and each further bar closes a cell: "| 3 | QUASAR |" gives "3"
  // and "QUASAR".
  for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
    const std::string cell = Trim(line.substr(start, bar - start));
    std::string cp437, error;
    cells.push_back(Utf8ToCp437(cell, cp437, error) ? cp437 : cell);
  }
  return cells;
}

bool IsNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A review's text lines as one lower-case string, escapes removed.
std::string ReviewWords(const IssueFiles& issue, const uint8_t* record) {
  const int32_t first = RecordNumber(record, kFirstLineOffset);
  const int count = record[kLineCountOffset];
  std::string words;
  for (int k = first; k < first + count; ++k) {
    const size_t at = size_t(k) * kTextLineSize;
    // Stops at the first line that does not fit whole in the text, so a record that points past
    // its end yields fewer words.
    if (at + kTextLineSize > issue.text.size()) break;
    for (int i = 0; i < kTextLineSize; ++i) {
      const uint8_t c = issue.text[at + size_t(i)];
      // An escape takes two bytes, the marker and the one after it; the extra step skips the
      // second, which could otherwise pass for a letter.
      if (c == 0xFA || c == 0xFB) {
        ++i;
      } else {
        words += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      }
    }
    // Parts the last word of a line from the first of the next. Together with Collapse, which
    // shrinks the padding, it lets a phrase that runs over a line's end be found.
    words += ' ';
  }
  return Collapse(words);
}

constexpr const char* kNumberWords[] = {"one",     "two",       "three",    "four",     "five",
                                        "six",     "seven",     "eight",    "nine",     "ten",
                                        "eleven",  "twelve",    "thirteen", "fourteen", "fifteen",
                                        "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

// "one" .. "twenty" as a number, -1 for any other word.
int NumberWord(const std::string& word) {
  for (int i = 0; i < 20; ++i) {
    if (word == kNumberWords[i]) return i + 1;
  }
  return -1;
}

// The sum of the numbers before every occurrence of the phrase, or -1
// (with the word in `bad`) when one is not a number word.
int SumStated(const std::string& words, const std::string& phrase, std::string& bad) {
  // Matches singular and plural, so "two points off quality" and "one point off quality" add up to
  // 3. A figure, as in "3 points", is not matched and adds nothing.
  const std::regex pattern("([a-z]+) points? " + phrase);
  int sum = 0;
  for (std::sregex_iterator it(words.begin(), words.end(), pattern), end; it != end; ++it) {
    const int n = NumberWord((*it)[1]);
    if (n < 0) {
      bad = (*it)[0];
      return -1;
    }
    sum += n;
  }
  return sum;
}

// Builds the text that the bible's cell must equal, such as "none", "1 (review 4)" or "2 (reviews
// 3, 7)", with the reviews counted from 0.
std::string ReleasesOf(const IssueFiles& issue, int group) {
  std::vector<size_t> reviews;
  for (size_t n = 0; n < RecordCount(issue); ++n) {
    if (Byte(Record(issue, n), "group number") == group) reviews.push_back(n);
  }
  if (reviews.empty()) return "none";
  std::string text =
      std::to_string(reviews.size()) + (reviews.size() == 1 ? " (review " : " (reviews ");
  for (size_t i = 0; i < reviews.size(); ++i) {
    text += (i ? ", " : "") + std::to_string(reviews[i]);
  }
  return text + ")";
}

std::string Differs(const std::string& where, const char* what, const std::string& stated,
                    const std::string& record) {
  return where + ": " + what + " is \"" + stated + "\", the record says \"" + record + "\"";
}

}  // namespace

std::string CheckDeductionsStated(const IssueFiles& issue, int* review) {
  for (size_t n = 0; n < RecordCount(issue); ++n) {
    // Set before the tests, so that on an early return it names the review at fault. It is -1 once
    // all have passed, and the caller may pass null.
    if (review) *review = int(n);
    const uint8_t* record = Record(issue, n);
    const std::string words = ReviewWords(issue, record);
    // A quality of 17 asks for text that takes 3 points off quality in all. A value of 0 is met by
    // text without the phrase, since the sum then stays 0.
    const struct {
      const char* phrase;
      int expected;
      const char* field;
    } facts[] = {
        {"off quality", 20 - Byte(record, "quality"), "20 - quality"},
        {"of penalty", Byte(record, "penalty"), "the penalty"},
    };
    for (const auto& fact : facts) {
      std::string bad;
      const int stated = SumStated(words, fact.phrase, bad);
      if (stated < 0) return Title(issue, n) + ": cannot count \"" + bad + "\"";
      if (stated != fact.expected) {
        const int e = fact.expected;
        const std::string wanted = e == 0 ? std::string("name no points ") + fact.phrase
                                   : e <= 20
                                       ? "say \"" + std::string(kNumberWords[e - 1]) +
                                             (e == 1 ? " point " : " points ") + fact.phrase +
                                             "\" (in words), once or in parts that add up to it"
                                       : std::string("keep ") + fact.field + " within 20";
        return Title(issue, n) + ": the text names " + std::to_string(stated) + " points " +
               fact.phrase + ", but " + fact.field + " is " + std::to_string(e) + ": " + wanted;
      }
    }
  }
  if (review) *review = -1;
  return "";
}

// Goes through the table rows first, then looks for records without a row, and last compares the
// group scores in the running text.
std::string CheckBible(std::string_view bible_utf8, const IssueFiles& issue) {
  const std::string bible(bible_utf8);
  const std::vector<std::string> lines = Lines(bible);
  std::vector<bool> seen(RecordCount(issue), false);
  int groups_seen = 0;
  for (const std::string& line : lines) {
    const std::vector<std::string> cells = Cells(line);
    // Skips prose, table headings and the dashes below them, none of which begins with a numeric
    // cell.
    if (cells.empty() || !IsNumber(cells[0])) continue;
    const size_t n = std::stoul(cells[0]);
    // The number of cells tells the two tables apart; numbered rows of any other width are passed
    // over.
    if (cells.size() == 6) {  // a reviewed release
      const std::string where = "bible, reviewed releases, record " + cells[0];
      // Must come before seen[n] and Record, neither of which checks its index. Records are
      // numbered from 0 here, unlike the rows of the release table.
      if (n >= RecordCount(issue)) return where + ": no such record";
      seen[n] = true;
      const uint8_t* r = Record(issue, n);
      const int t = Byte(r, "type number");
      // A numbered type is expected as its name followed by the number in brackets, a type
      // numbered 0 as the record's own text.
      const std::string type = t != 0 ? std::string(kGameTypeNameTexts[t % (kGameTypeCount + 1)]) +
                                            " (" + std::to_string(t) + ")"
                                      : Text(r, "type text");
      // Each pair holds the record's value first and the stated one second, in the order of
      // `names` below. Differs takes them the other way round, hence the swap in its call.
      const std::pair<std::string, std::string> facts[] = {
          {Text(r, "game name"), cells[1]},
          {type, cells[2]},
          {GroupName(r), cells[3]},
          {Collapse(Text(r, "distributor/date")), Collapse(cells[4])},
          {Text(r, "reviewer"), cells[5]},
      };
      const char* names[] = {"the game name", "the type", "the group", "publisher/date",
                             "the reviewer"};
      for (size_t i = 0; i < 5; ++i) {
        if (facts[i].first != facts[i].second) {
          return Differs(where, names[i], facts[i].second, facts[i].first);
        }
      }
    } else if (cells.size() == 4) {  // a tracked group
      const std::string where = "bible, release groups, #" + cells[0];
      // Guards the index into kGroupNameTexts. Number 0 is refused as well, since in a record it
      // stands for a group given as text.
      if (n < 1 || n > 14) return where + ": no such group";
      ++groups_seen;
      const GroupNameTexts& names = kGroupNameTexts[n];
      if (cells[1] != names.short_name) {
        return Differs(where, "the short name", cells[1], std::string(names.short_name));
      }
      if (cells[2] != names.long_name) {
        return Differs(where, "the long name", cells[2], std::string(names.long_name));
      }
      const std::string releases = ReleasesOf(issue, int(n));
      if (cells[3] != releases) return Differs(where, "the releases", cells[3], releases);
    }
  }
  for (size_t n = 0; n < seen.size(); ++n) {
    if (!seen[n]) return "bible, reviewed releases: " + Title(issue, n) + " is missing";
  }
  if (groups_seen != 14)
    return "bible: the release groups table has " + std::to_string(groups_seen) + " groups, not 14";

  // "Group scores for the issue ...: QUASAR 171.6, ..." up to the next item.
  const size_t start = bible.find("Group scores for the issue");
  if (start == std::string::npos) return "bible: no group scores for the issue";
  size_t end = bible.find("\n- ", start);
  // The scores may be the last item, with no further one to end them.
  if (end == std::string::npos) end = bible.size();
  const std::string item = bible.substr(start, end - start);
  std::map<std::string, double> sums;
  for (size_t n = 0; n < RecordCount(issue); ++n) {
    const uint8_t* r = Record(issue, n);
    // Groups given as text have no part in the scores, so listing one of them is reported as
    // having no release.
    if (Byte(r, "group number") != 0) sums[GroupName(r)] += GameScore(r);
  }
  const std::regex score("([A-Z]+) (-?[0-9]+\\.[0-9])");
  size_t listed = 0;
  for (std::sregex_iterator it(item.begin(), item.end(), score), stop; it != stop; ++it) {
    const std::string group = (*it)[1];
    const auto sum = sums.find(group);
    if (sum == sums.end()) return "bible, group scores: " + group + " has no release";
    // The sum is formatted to one decimal and compared as text, so no tolerance for floating-point
    // error is needed, and "171.60" would not do for "171.6".
    if (FormatReal(sum->second, 1) != (*it)[2]) {
      return "bible, group scores: " + group + " is " + std::string((*it)[2]) +
             ", its game scores add up to " + FormatReal(sum->second, 1);
    }
    ++listed;
  }
  // The loop has found each listed name in `sums`, so a lower count means that a group with
  // releases was left out.
  if (listed != sums.size()) {
    return "bible, group scores: " + std::to_string(listed) + " groups listed, " +
           std::to_string(sums.size()) + " have releases";
  }
  return "";
}

// Takes two kinds of line from the article, the numbered rows and the counts by group, and ignores
// the others. The totals are compared after the loop, as missing lines show only then.
std::string CheckReleaseTable(std::string_view article, const IssueFiles& issue) {
  // The game's name ends at the first run of two or more spaces that lets the rest match, so it
  // may hold single spaces itself.
  const std::regex row("^ ?([0-9]+) +(.+?)  +([A-Z]+) +([0-9]{2}/[0-9]{2}/[0-9]{2}) *$");
  // Two leading spaces and a capital are required here, while a row has at most one space before
  // its number, so no line fits both patterns.
  const std::regex count("^  ([A-Z]+) +([0-9]+) +(\\S.*)$");
  size_t rows = 0;
  int counted = 0;
  std::map<std::string, int> releases;
  for (size_t n = 0; n < RecordCount(issue); ++n) ++releases[GroupName(Record(issue, n))];
  for (const std::string& line : Lines(article)) {
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      const std::string where = "release table, row " + std::string(m[1]);
      // Rows count from 1 and records from 0: row 1 is compared with record 0. A skipped or
      // repeated number stops the check here.
      if (std::stoul(m[1]) != rows + 1) return where + ": rows must be numbered 1, 2, ...";
      if (rows >= RecordCount(issue)) return where + ": more rows than reviews";
      const uint8_t* r = Record(issue, rows);
      const std::string distributor = Text(r, "distributor/date");
      // The date is what follows the last space. Without a space, npos + 1 wraps to 0 and the
      // whole field is taken.
      const std::string date = distributor.substr(distributor.find_last_of(' ') + 1);
      if (m[2] != Text(r, "game name")) {
        return Differs(where, "the game", m[2], Text(r, "game name"));
      }
      if (m[3] != GroupName(r)) return Differs(where, "the group", m[3], GroupName(r));
      if (m[4] != date) return Differs(where, "the date", m[4], date);
      ++rows;
    } else if (std::regex_match(line, m, count)) {
      const std::string group = m[1];
      const int stated = std::stoi(m[2]);
      std::string long_name;
      // The name stays empty for an unknown group. As the pattern asks for at least one visible
      // character in m[3], such a group is then reported as a wrong long name.
      for (const GroupNameTexts& names : kGroupNameTexts) {
        if (names.short_name == group) long_name = names.long_name;
      }
      if (m[3] != long_name) {
        return "release table, releases by group: " + group + " is called \"" + std::string(m[3]) +
               "\", its long name is \"" + long_name + "\"";
      }
      // The lookup adds a group without releases as 0, so a stated count of 0 is accepted for it.
      if (releases[group] != stated) {
        return "release table, releases by group: " + group + " has " + std::string(m[2]) +
               ", the records " + std::to_string(releases[group]);
      }
      counted += stated;
    }
  }
  // Too many rows were caught in the loop, so a difference here means that reviews at the end have
  // no row.
  if (rows != RecordCount(issue)) {
    return "release table: " + std::to_string(rows) + " rows, " +
           std::to_string(RecordCount(issue)) + " reviews";
  }
  // Each stated count has already matched its group, so a total below the number of reviews shows
  // that a group with releases has no line.
  if (counted != int(RecordCount(issue))) {
    return "release table, releases by group: " + std::to_string(counted) + " releases counted, " +
           std::to_string(RecordCount(issue)) + " reviews";
  }
  return "";
}
