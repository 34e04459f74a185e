// The escape codes and the size of a text-mode screen as `vok-kit check`
// reads them: each code the interpreter would show as characters, each
// move off the screen and the first scroll, at its line and column.
#include <gtest/gtest.h>

#include <string>

#include "screen_codes.h"

namespace {

std::string Problems(const std::string& screen) {
  std::string out;
  for (const ScreenCodeProblem& p : ScreenCodeProblems(screen)) {
    out += std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + p.what + "\n";
  }
  return out;
}

std::string Rows(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "row\r\n";
  return text;
}

TEST(ScreenCodes, EachFaultAtItsPlace) {
  struct Case {
    std::string screen;
    const char* expected;
  };
  const Case cases[] = {
      {"\x1b[2J\x1b[1;31mRed\x1b[m\x1b[10;20H\x1b[s\x1b[5C\x1b[u\x1b[K\x1b[;5f\x1b[0J\r\n", ""},
      {"ab\r\n\x1bXcd", "2:1: the escape byte is not followed by \"[\": it is shown as characters\n"},
      {"\x1b[1;2x",
       "1:1: \"x\" ends no escape sequence (the commands are A B C D H J K f m s u): it is shown "
       "as characters\n"},
      {"\x1b[12\x1b[m", "1:1: a second escape byte inside an escape sequence: it is shown as "
                        "characters\n"},
      {"\x1b[1[m", "1:1: \"[\" inside an escape sequence: it is shown as characters\n"},
      {"\x1b[123C", "1:1: a parameter of three digits or more (at most two): it is shown as "
                    "characters\n"},
      {"\x1b[" + std::string(48, ';') + "m", ""},
      {"\x1b[" + std::string(49, ';') + "m",
       "1:1: an escape sequence longer than 50 characters: it is shown as characters\n"},
      // A bare LF ends the line as the CR LF of the block does.
      {"x\n  \x1b[26;1H\x1b[1;81f",
       "2:3: row 26, column 1 is off the 80x25 screen: the move is skipped\n"
       "2:10: row 1, column 81 is off the 80x25 screen: the move is skipped\n"},
      {"done\x1b[1;", "1:5: an escape sequence is still open at the end\n"},
      // 25 rows fill the screen; the 26th line end scrolls it, once reported.
      {Rows(24) + "last", ""},
      {Rows(25) + Rows(3), "25:5: the screen scrolls here: it holds 80x25 characters, and its top "
                           "row is lost\n"},
      {"\x1b[25;1H" + std::string(79, '#'), ""},
      {"\x1b[25;1H" + std::string(80, '#'),
       "1:87: the screen scrolls here: it holds 80x25 characters, and its top row is lost\n"},
      // A tab at column 72 goes to the next line.
      {Rows(24) + std::string(10, '\t'), "25:10: the screen scrolls here: it holds 80x25 "
                                         "characters, and its top row is lost\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Problems(c.screen), c.expected) << c.screen;
}

}  // namespace
