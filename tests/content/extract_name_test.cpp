// The extract's file name.
#include <gtest/gtest.h>

#include "content/page_viewer.h"

namespace {

// The cut to eight characters counts replaced ones too, and each bad character becomes its own
// underscore: "Blood & Brass" is cut to "Blood & ", which gives "Blood___" before the extension.
TEST(ExtractFileName, FirstEightCharactersWithTheReplacements) {
  struct Case {
    const char* game;
    const char* file;
  } cases[] = {
      {"Moon: The Harvest", "Moon__Th.rev"},
      {"Tunnel Fury", "Tunnel_F.rev"},
      {"Blood & Brass", "Blood___.rev"},
      {"Mars: The Red Frontier", "Mars__Th.rev"},
      {"A.B,C;D", "A_B_C_D.rev"},
      {"Zork", "Zork.rev"},
      {"../../etc", "______et.rev"},
      {"C:\\DOS\\X", "C__DOS_X.rev"},
      {"a/b*c?d\"e", "a_b_c_d_.rev"},
      {"Tab\there", "Tab_here.rev"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFileName(c.game), c.file) << c.game;
}

}  // namespace
