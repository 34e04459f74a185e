/*
 * Shows a built page and runs its key loop until the reader quits. ShowPage has BuildPage fill
 * PageBuffer, PageLineCount, LinesPerPage and CurrentReview, and the drawing and extract code here
 * reads that shared state, so the build must come first. Paging only moves the top line and
 * repaints; the content is not built again.
 */
#include "content/page_viewer.h"

#include <string>

#include "content/issue_files.h"
#include "content/page_builder.h"
#include "music/player.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/timing.h"
#include "vga/backdrop.h"
#include "vga/button.h"
#include "vga/font.h"
#include "vga/pointer.h"
#include "vga/screen.h"
#include "vga/shaded_line.h"

namespace {

// The builder empties the game name for tables, articles and codes without content, so a filled
// name marks a review.
bool IsReview() {
  return !CurrentReview.game_name.Empty();
}

struct Button {
  int16_t x;
  const char* caption;
  ClickRegion region;
};

// Extract stands last in both arrays, so that a page that is no review drops it by a shorter
// count. Each region carries a key code that the switch in ShowPage handles.
constexpr Button kLongPage[] = {{10, "Page Up", {8, 191, 54, 199, kKeyUp}},
                                {70, "Page Down", {68, 191, 126, 199, kKeyDown}},
                                {142, "Quit", {140, 191, 168, 199, kKeyEscape}},
                                {185, "Extract", {183, 191, 249, 199, kKeyAltE}}};
constexpr Button kShortPage[] = {{10, "Quit", {8, 191, 36, 199, kKeyEscape}},
                                 {48, "Extract", {50, 191, 116, 199, kKeyAltE}}};

void DrawButtons() {
  const bool long_page = PageLineCount > 30;
  const Button* buttons = long_page ? kLongPage : kShortPage;
  const int count = (long_page ? 3 : 1) + (IsReview() ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    DrawButton(buttons[i].x, 190, buttons[i].caption);
    // The regions in use are numbered from 1, hence the shift by one.
    ClickRegions[i + 1] = buttons[i].region;
  }
  RegionCount = uint8_t(count);
}

void DrawScores() {
  DrawShadedLine(10, 170, 1, "Playability", ShadeMode::kRamp);
  DrawShadedLine(10, 180, 1, "Graphics", ShadeMode::kRamp);
  DrawShadedLine(160, 170, 1, "Originality", ShadeMode::kRamp);
  DrawShadedLine(160, 180, 1, "Sound", ShadeMode::kRamp);
  DrawScoreBar(80, 170, CurrentReview.playability);
  DrawScoreBar(80, 180, CurrentReview.graphics);
  DrawScoreBar(230, 170, CurrentReview.originality);
  DrawScoreBar(230, 180, CurrentReview.sound_score);
}

// Last line on the screen that starts at top. With 44 lines and 26 a screen, top 1 gives 26 and
// top 27 gives 44; an empty page gives 0, so nothing is drawn.
int LastLine(int top) {
  return LinesPerPage < PageLineCount - top + 1 ? top + LinesPerPage - 1 : PageLineCount;
}

void Tone(uint16_t hz) {
  pc::Sound(hz);
  pc::Delay(100);
  pc::NoSound();
}

}  // namespace

std::string ExtractFileName(std::string_view game_name) {
  std::string name(game_name.substr(0, 8));
  for (char& c : name) {
    // Taken as unsigned, since code page 437 characters from 0x80 up would be negative in a signed
    // char and pass for control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    const bool replaced = c == ' ' || c == '&' || c == ',' || c == '.' || c == ':' || c == ';';
    // Beyond the six of old: what no file system takes or what would turn
    // the name into a path.
    const bool refused = u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '*' || c == '?' ||
                         c == '"' || c == '<' || c == '>' || c == '|';
    if (replaced || refused) c = '_';
  }
  return name + std::string(kExtractSuffix);
}

void DrawScoreBar(int16_t x, int16_t y, uint8_t value) {
  const auto put = [](int px, int py, uint8_t colour) { Pixel(px, py) = colour; };
  for (int i = 0; i <= 70; ++i) {
    put(x + i, y, 21);
    put(x + i, y + 5, 21);
  }
  for (int row = y + 1; row <= y + 4; ++row) {
    put(x, row, 21);
    put(x + 70, row, 21);
  }
  // Other values leave the frame empty; 11 would already fill past its right edge.
  if (value < 1 || value > 10) return;
  // Seven columns a point, less one: value 10 fills 69 columns and stops just inside the right
  // edge at x + 70. The colour falls by one every seven columns, from 30 to 21.
  for (int i = 1; i <= 7 * value - 1; ++i) {
    for (int row = y + 1; row <= y + 4; ++row) put(x + i, row, uint8_t(30 - i / 7));
  }
}

void DrawPageLines(int kind, int top_line) {
  // Kind 0 means a page turn, after which ShowPage does not draw the scores and buttons again; a
  // review gets its own backdrop kind there.
  if (kind == 0 && IsReview()) kind = 2;
  RestoreBackdrop(BackdropMode::kGradient, BackdropKind(kind));
  const int last = LastLine(top_line);
  for (int line = top_line; line <= last; ++line) {
    DrawText(10, int16_t(10 + 6 * (line - top_line)), PageBuffer[line].View());
  }
}

std::string RemoveEscapes(std::string_view line) {
  std::string plain;
  for (size_t i = 0; i < line.size(); ++i) {
    const uint8_t c = uint8_t(line[i]);
    if (c == kColourEscape || c == kStyleEscape) {
      // An escape that ends the line is dropped too: the index then passes the end and the loop
      // stops.
      ++i;  // the escape and the character after it
      continue;
    }
    plain += line[i];
  }
  return plain;
}

void ExtractReview() {
  pc::DosFile f;
  pc::IoCheck(pc::FileCreate(f, ExtractFileName(CurrentReview.game_name.View()), 1));
  for (int line = 1; line <= PageLineCount; ++line) {
    pc::IoCheck(pc::FileWriteLine(f, RemoveEscapes(PageBuffer[line].View())));
  }
  pc::IoCheck(pc::FileClose(f));
  if (SoundOn) {
    pc::Delay(200);
    Tone(1000);
    pc::Delay(100);
    Tone(500);
    pc::Delay(200);
  }
}

void ShowPage(uint8_t code) {
  // DrawButtons fills only the regions it needs, so those of an earlier screen are emptied first.
  for (ClickRegion& r : ClickRegions) r = ClickRegion{};
  int top = 1;
  bool quit = false;
  BuildPage(code, 0);
  DrawPageLines(1, top);
  if (IsReview()) DrawScores();
  DrawButtons();
  PollPointer(PollMode::kShow);
  while (!quit) {
    KeyCode key = PollPointer(PollMode::kMove);
    // The keyboard is read only when a key waits, which keeps the pointer polled; a waiting key
    // replaces what the pointer gave.
    if (pc::KeyPressed()) {
      key = ReadKeyCode();
    }
    switch (key) {
      case kKeyEscape:
      case 'Q':
      case kKeyAltQ:
        quit = true;
        break;
      case 'E':
      case kKeyAltE:
        // The key arrives even where no Extract button is drawn, so the page is tested again.
        if (IsReview()) ExtractReview();
        break;
      case kKeyUp:
      case kKeyPageUp:
        if (top > 1) {
          top = LinesPerPage < top ? top - LinesPerPage : 1;
          DrawPageLines(0, top);
          PollPointer(PollMode::kShow);
        }
        break;
      case kKeyDown:
      case kKeyPageDown:
        // Turns only if lines remain below the screen: 44 lines at 26 a screen go from top 1 to 27
        // and stay there, as 18 are left.
        if (PageLineCount - top + 1 > LinesPerPage) {
          top += LinesPerPage;
          DrawPageLines(0, top);
          PollPointer(PollMode::kShow);
        }
        break;
      default:
        break;
    }
  }
}
