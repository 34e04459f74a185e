#include "shell/credits.h"

#include "pc/console.h"

namespace {

struct Line {
  uint8_t colour;
  const char* text;
};

// Issue #6, June 1994: the staff of the bible, and the boards and groups.
constexpr Line kCredits[] = {
    {11, "  \xDC\xDC  \xDC\xDC \xDC\xDC\xDC\xDC\xDC \xDC\xDC  \xDC\xDC"},
    {11,
     "  \xDB\xDB  \xDB\xDB \xDB\xDB \xDB\xDB \xDB\xDB\xDC\xDF\xDF    "
     "Issue #6 \xFA June 1994"},
    {9,
     "   \xDF\xDB\xDB\xDF  \xDB\xDB\xDC\xDB\xDB \xDB\xDB \xDF\xDC    "
     "the PC games magazine on disk"},
    {8, ""},
    {15, "  Editor ........ Mordant          Code ........... Tarsier"},
    {15, "  Graphics ...... Pixelgrub        Music .......... Halfnote"},
    {15, "  ANSI .......... Rustbucket       Reviews ........ Gutterball, Vexed,"},
    {15, "                                                    Nightjar, Calloway"},
    {8, ""},
    {3, "  Call The Ninth Circle +1 (313) 555-0199 and Static Line +1 (616) 555-0147"},
    {11, "  Greetings to QUASAR, LODESTAR, TANGENT, HALCYON, MANTIS, REDSHIFT, ZEPHYR"},
    {11, "  and everyone who still reads the text files.   Issue #7: late July."},
    {8, ""},
};

}  // namespace

void ShowCredits() {
  for (const Line& line : kCredits) {
    pc::TextColor(line.colour);
    pc::WriteLn(line.text);
  }
  pc::TextColor(7);
}
