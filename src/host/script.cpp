/*
 * Turns script text into a list of timed steps. ReadScript loads the file under a size limit and
 * hands it to ParseScript, which reads line by line while at_ns carries the machine time reached
 * so far. Waits only move that time; the other steps are stamped with it, and a kEnd step closes
 * the list. On failure, steps may already hold those parsed before the bad line.
 */
#include "host/script.h"

#include <sstream>

#include "host/keys.h"
#include "host/parse_number.h"
#include "host/quoted.h"
#include "host/read_file.h"
#include "pc/utf8_path.h"

namespace host {
namespace {

constexpr int64_t kMs = 1'000'000;

bool ParseMilliseconds(const std::string& s, int& v) {
  int64_t n = 0;
  if (!ParseNumber(s, 0, INT32_MAX, n)) return false;
  v = int(n);
  return true;
}

bool ParseCoordinate(const std::string& s, int& v) {
  int64_t n = 0;
  if (!ParseNumber(s, -32768, 32767, n)) return false;
  v = int(n);
  return true;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int64_t at_ns = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the number matches the one in an
    // editor.
    ++number;
    // Lets scripts with CRLF line ends parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Cut after one space and otherwise kept whole, so "type a b" types the blank too, and "key"
    // followed by two spaces is the space key.
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    const auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(number) + " " + Quoted(line) + ": " + why;
      return false;
    };
    ScriptStep step;
    step.at_ns = at_ns;
    int a = 0, b = 0;
    std::istringstream args(rest);
    std::string sa, sb, extra;
    // The third word is read only to notice that there are too many.
    args >> sa >> sb >> extra;
    if (word == "wait") {
      if (!ParseMilliseconds(sa, a) || !sb.empty()) return fail("wait takes milliseconds");
      // Compared with the time left rather than by adding first, so the sum never passes the
      // limit; the product stays near 2.1e15 at most, well inside 64 bits.
      if (int64_t(a) * kMs > kLongestRunNs - at_ns) {
        return fail("the script runs past " + std::to_string(kLongestRunSeconds) + " seconds");
      }
      // After "wait 500" and "wait 250" the next step is stamped 750,000,000 ns.
      at_ns += int64_t(a) * kMs;
      continue;
    } else if (word == "key") {
      BiosKey key;
      // One byte is a character and anything else a name, so "key a" and "key esc" take different
      // lookups.
      if (rest.size() == 1 ? !KeyForChar(uint8_t(rest[0]), key) : !KeyByName(rest, key)) {
        return fail("unknown key");
      }
      step.ascii = key.ascii;
      step.scan = key.scan;
    } else if (word == "type") {
      for (char c : rest) {
        BiosKey key;
        if (!KeyForChar(uint8_t(c), key)) return fail("cannot type this character");
        step.ascii = key.ascii;
        step.scan = key.scan;
        // One step per byte, all at the same machine time; kind keeps its default, kKey.
        steps.push_back(step);
      }
      continue;
    } else if (word == "mouse" || word == "click") {
      if (!ParseCoordinate(sa, a) || !ParseCoordinate(sb, b) || !extra.empty()) {
        return fail("takes X Y, each in -32768..32767");
      }
      step.kind = word == "mouse" ? ScriptStep::Kind::kMouse : ScriptStep::Kind::kClick;
      step.x = a;
      step.y = b;
    } else if (word == "press" || word == "release") {
      if (!rest.empty()) return fail("takes nothing");
      step.kind = word == "press" ? ScriptStep::Kind::kPress : ScriptStep::Kind::kRelease;
    } else if (word == "shot" || word == "delete") {
      // One word with no slash and not "..", so the name cannot lead into another folder by a '/'
      // path.
      if (sa.empty() || !sb.empty() || sa.find('/') != std::string::npos || sa == "..") {
        return fail(word + " takes a plain NAME");
      }
      step.kind = word == "shot" ? ScriptStep::Kind::kShot : ScriptStep::Kind::kDelete;
      step.name = sa;
    } else {
      return fail("unknown step");
    }
    steps.push_back(step);
  }
  ScriptStep end;
  end.kind = ScriptStep::Kind::kEnd;
  end.at_ns = at_ns;  // a final wait still counts
  // Added even for an empty script, so a successful parse always ends in kEnd.
  steps.push_back(end);
  return true;
}

bool ReadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::string text;
  bool too_long = false;
  if (!ReadFile(pc::PathFromUtf8(path), text, kLongestScriptBytes, &too_long)) {
    error = too_long ? "the script " + QuotedPath(path) + " is longer than " +
                           std::to_string(kLongestScriptBytes) + " bytes"
                     : "cannot read the script " + QuotedPath(path);
    return false;
  }
  if (!ParseScript(text, steps, error)) {
    // ParseScript knows only the line, so the file's name is put in front here.
    error = QuotedPath(path) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace host
