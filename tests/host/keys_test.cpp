// The key a tapped word of a text screen offers.
#include "host/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OfferedKey, IsTheBracketedCharacterOfTheTappedWord) {
  const std::string prompt = "Use:  [M]ouse [N]one";
  struct Case {
    std::string row;
    int column;
    char key;
  };
  const Case cases[] = {
      {prompt, 6, 'm'},   // on the bracket
      {prompt, 7, 'm'},   // on the letter, upper case typed as lower
      {prompt, 12, 'm'},  // the word's last letter
      {prompt, 14, 'n'},  // the next word
      {prompt, 19, 'n'},  // the row's last column
      {prompt, 13, 0},    // the blank between them
      {prompt, 2, 0},     // a word that offers nothing
      {prompt, -1, 0},    // off the row
      {prompt, 20, 0},
      {"[1] [x]", 1, '1'},  // a digit, a lower-case letter
      {"[x]", 2, 'x'},
      {"[]x] [ ]", 1, 0},  // no character, a bracket, a blank
      {"[ ]", 1, 0},
      {"a[Q]uit", 0, 'q'},                   // inside a word
      {std::string("[E]\0[F]", 7), 5, 'f'},  // a NUL is blank, as on a cleared screen
      {"[", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::OfferedKey(c.row, c.column), c.key) << '"' << c.row << "\" at " << c.column;
  }
}

}  // namespace
