#pragma once
// The headless host's scripts: what a reader does, step by step, in machine
// time.
//
// Script, one step per line ('#' starts a comment line):
//   wait MS        the next steps happen MS milliseconds of machine time later
//   key K          a key: one character, or a name (esc, enter, space, tab,
//                  backspace, up, down, left, right, pgup, pgdn, home, end,
//                  f1..f12, alt+a..alt+z)
//   type TEXT      the characters of TEXT as keys (rest of the line)
//   mouse X Y      the pointer's hot spot to screen pixel X, Y
//   press|release  the left button down or up
//   click X Y      move, press, and release after the next poll
//   shot NAME      write the display as NAME.png into the output folder (in
//                  text mode also the 25 lines as NAME.txt, UTF-8)
//   delete NAME    remove file NAME from the current directory, as another
//                  program would (to test what the magazine does then)
// When the script is over (its last step, after its last wait), or past the
// machine-time limit, the host asks the program to quit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScriptStep {
  enum class Kind : uint8_t { kKey, kMouse, kPress, kRelease, kClick, kShot, kDelete, kEnd };
  Kind kind = Kind::kKey;
  int64_t at_ns = 0;
  uint8_t ascii = 0, scan = 0;
  int x = 0, y = 0;
  std::string name;
};

// The longest machine time a headless run may ask for, by its script or
// --max-seconds: about three years, far inside what the clock counts.
inline constexpr int64_t kLongestRunSeconds = 100'000'000;
inline constexpr int64_t kLongestRunNs = kLongestRunSeconds * 1'000'000'000;

// The longest script read: far more than any script needs, and a bound on
// what a device such as /dev/zero given as the script costs.
inline constexpr size_t kLongestScriptBytes = 1 << 20;

// Parses a script; on a bad line returns false with a message naming it
// (its number and its start, printable). Coordinates are screen pixels in
// -32768..32767, and the script's waits add up to kLongestRunNs at most.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
// Reads and parses the script file at path; false with a message when it
// cannot be read (a folder, a missing file), is longer than
// kLongestScriptBytes or has a bad line.
bool ReadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace host
