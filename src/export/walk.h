#pragma once
// The walk behind the archive: the real program run headless on a machine
// of its own, driven by keys that the walk derives from the program's own
// menu tree as it goes, and read at the moments a reader would look.
//
// The walk visits the top menu, then every shown item of every menu it
// reaches, depth first in item order: it opens each submenu once per
// distinct content (a release list is another menu after a new sort), each
// page once per page code (turning through all its screen pages), the
// picture advert and the text-mode screen. A sort item that would change
// the sort mode is chosen after the first walk, from the top menu again,
// and everything it changes is walked in the new mode. The sound and ball
// switches are listed but left alone, so that the screens and the music
// stay as a reader first meets them (but see below for the balls). Escape at the top at the end
// leads to the closing credits, read when the program has returned to DOS.
//
// The start-up runs with a mouse driver, so that the dialogue asks for the
// input device as it does on most PCs; the walk answers "None", so that no
// pointer is drawn. Before the first look at the top menu the walk turns
// the balls off with the menus' own switch: no screenshot has a ball over
// its text.
//
// What the walk reads: CurrentMenu, SortMode and Menus while the menu loop
// waits; PageBuffer, PageLineCount, LinesPerPage and CurrentReview while
// the page viewer waits; the display through the hosts' own renderer; text
// memory for the text-mode screens; the module the program wrote to its
// directory. The program itself is not changed or called into.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/issue_files.h"
#include "content/page_builder.h"
#include "host/display.h"
#include "menu/menu_tree.h"
#include "pc/machine.h"

namespace archive {

// Where a menu row leads.
struct Target {
  enum class Kind : uint8_t { kNone, kMenu, kPage, kTextScreen, kAdvert, kTopAfterSort, kSwitch };
  Kind kind = Kind::kNone;
  int index = 0;  // menu: index into Walk::menus; page and text screen: the page code;
                  // advert: its argument; top after sort: the sort mode
};

struct MenuRow {
  std::string text;  // as stored, PC characters with their escapes
  KeyCode key = 0;
  uint8_t action = 0;
  uint8_t argument = 0;
  Target target;
};

struct MenuShot {
  uint8_t number = 0;     // 1..23
  uint8_t sort_mode = 0;  // SortMode while it was shown
  uint8_t depth = 0;      // MenuDepth: 0 is the top menu
  std::string title;      // the row that led here, label and escapes removed (PC characters)
  std::vector<MenuRow> rows;
  std::vector<std::string> statistics;  // a group menu's lines below its rows, escapes kept
  host::Image shot;
};

struct PageShot {
  PageCode code = 0;
  std::string title;               // PC characters
  std::vector<std::string> lines;  // PageBuffer[1..PageLineCount], escapes kept
  ReviewRecord review;             // CurrentReview as the viewer had it
  bool is_review = false;
  uint8_t lines_per_page = 0;
  std::vector<host::Image> shots;  // one per screen page, from line 1 on
  // How the lines were coloured: the text colour the first line starts in,
  // the middle glyph row's colour of each colour number 0..9, and the
  // bevel's middle shade that style-2 text shows in (8-bit components).
  uint8_t start_colour = 0;
  std::array<std::array<uint8_t, 3>, 10> text_colours = {};
  std::array<uint8_t, 3> style2_colour = {};
};

// A text-mode screen: characters and attributes, and the 16 colours the
// attributes showed in (8-bit components).
struct TextShot {
  PageCode code = 0;  // the page code of an ANSI screen; 0 for the credits
  std::string title;
  uint8_t cells[25][80][2] = {};  // character, attribute
  uint8_t colours[16][3] = {};
  std::string text;  // the 25 lines as UTF-8
  host::Image shot;
  std::string source;  // the bytes the escape interpreter was fed (the .ans file)
};

struct AdvertShot {
  uint8_t argument = 0;
  std::string title;
  host::Image shot;
};

struct Walk {
  TextShot start_up;               // the start-up dialogue as it asks for the input device
  std::vector<host::Image> intro;  // the intro, a frame every kIntroFrameMs (repeats left out)
  std::vector<MenuShot> menus;     // menus[0] is the top menu as it starts
  std::vector<PageShot> pages;
  std::vector<TextShot> screens;
  std::vector<AdvertShot> adverts;
  TextShot credits;
  std::string module;  // the module file as the program wrote it
};

inline constexpr int kIntroFrameMs = 250;

// Runs the program (the magazine's entry) on a machine whose directory is an
// empty folder of the caller's, and fills walk; false with a reason when the
// program did not go where its menus said it would.
bool WalkIssue(const pc::MachineConfig& machine, void (*program)(), Walk& walk, std::string& error);

// A menu row's text without its escapes and its "X) " label.
std::string RowTitle(std::string_view text);

}  // namespace archive
