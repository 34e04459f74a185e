/*
 * Turns what the walk and the music recorded into HTML pages with the pictures, texts, ANSI files
 * and sounds they link to. A writer builds its page as one string and hands it to Add; the paths
 * of side files are spelled once for Add or Png and again in the links, so both must change
 * together. Text-mode screens share ScreenBody, which registers their side files and returns the
 * HTML about them, while the adverts, intro, about and music pages put theirs together themselves.
 * Pages reached from menus need their entries in screens_ and adverts_ beforehand, because the
 * lookups throw when a code has no name.
 */
#include <algorithm>

#include "content/page_viewer.h"
#include "export/pages.h"
#include "export/words.h"
#include "issue_data.h"
#include "vga/intro.h"
#include "vok_version.h"

namespace archive {
namespace {

// The SAUCE record (ACiD's standard for ANSI files) after the screen's
// bytes: title, author, group, date, and the screen's 80 by 25 cells in the
// VGA's 9-pixel font at its 4:3 aspect.
std::string WithSauce(const std::string& ansi, std::string_view title, std::string_view author) {
  // The record's fields have fixed widths, counted in bytes: a longer text is cut, a shorter one
  // filled with spaces.
  const auto field = [](std::string_view text, size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
  };
  const auto put16 = [](std::string& out, uint32_t v) {
    out += char(uint8_t(v));
    out += char(uint8_t(v >> 8));
  };
  // Readers look for the record in the file's last 128 bytes, so nothing may follow the font and
  // the widths must stay: 90 bytes up to the date, 16 more up to the flags, 22 for the font.
  std::string body = ansi;
  if (body.empty() || body.back() != '\x1a') body += '\x1a';  // the end of the text for DOS
  std::string sauce = "SAUCE00" + field(title, 35) + field(author, 20) + field(kMagazine, 20);
  // kMonthIso holds the year in its first four characters and the month after a separator; the
  // record wants eight digits without separators, so the day is set to the first.
  sauce += std::string(kMonthIso.substr(0, 4)) + std::string(kMonthIso.substr(5, 2)) + "01";
  // A 32-bit size, low half first and each half low byte first. It counts ansi as passed in,
  // without an end mark added above: 70000 bytes give the halves 4464 and 1.
  put16(sauce, uint32_t(ansi.size()) & 0xFFFF);
  put16(sauce, uint32_t(ansi.size()) >> 16);
  sauce += char(1);  // character data
  sauce += char(1);  // ANSi
  put16(sauce, 80);  // columns
  put16(sauce, 25);  // rows
  put16(sauce, 0);
  put16(sauce, 0);
  sauce += char(0);                // no comment lines
  sauce += char(2 << 1 | 1 << 3);  // 9-pixel letter spacing, legacy aspect ratio
  std::string font = "IBM VGA";    // the font, padded with zeros
  font.resize(22, '\0');
  return body + sauce + font;
}

// The rows of image with any pixel that is not black, and its brightest
// component: what tells the intro's frames apart.
int LitRows(const host::Image& image) {
  int rows = 0;
  for (int y = 0; y < image.height; ++y) {
    const auto row = image.rgb.begin() + ptrdiff_t(y) * image.width * 3;
    rows += std::any_of(row, row + image.width * 3, [](uint8_t c) { return c != 0; });
  }
  return rows;
}
// Whether any pixel left of column is not black.
bool LitLeftOf(const host::Image& image, int column) {
  // column counts pixels and x their three components, hence the factor. The second bound keeps a
  // column beyond the right edge from reading into the next row.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < column * 3 && x < image.width * 3; ++x) {
      if (image.rgb[(size_t(y) * image.width) * 3 + x] != 0) return true;
    }
  }
  return false;
}
int Brightest(const host::Image& image) {
  // For an empty range max_element returns its end, which must not be read, so a picture without
  // pixels counts as black.
  return image.rgb.empty() ? 0 : *std::max_element(image.rgb.begin(), image.rgb.end());
}

}  // namespace

// A text-mode screen's lines in words: each row with text, without the
// block, shade and frame characters, its runs of spaces made one (a gap of
// kColumnGap or more, between two columns, "; ").
std::string Archive::ScreenInWords(const TextShot& screen) {
  // Works on the code page's bytes, one for each cell, and leaves the conversion to EscapePc at
  // the end, so that gaps are measured in screen columns.
  std::string list;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col) {
      const uint8_t c = screen.cells[row][col][0];
      // Drawing characters become spaces instead of vanishing, so a frame between two texts widens
      // the gap: two spaces, a bar and two spaces make 5, enough for "; ".
      const bool drawing = (c >= 176 && c <= 223) || c == 0 || c == 255;
      line += drawing ? ' ' : char(c);
    }
    std::string words;
    int spaces = 0;
    for (char c : line + ' ') {
      if (c == ' ') {
        ++spaces;
        continue;
      }
      // Spaces before the first word add nothing, as words is still empty. Between words, 4 spaces
      // become one and 5 become "; ".
      if (!words.empty() && spaces > 0) words += spaces >= kColumnGap ? "; " : " ";
      spaces = 0;
      words += c;
    }
    // A row left with a single character is dropped like an empty one. words is not yet escaped
    // here, so an ampersand counts as one character.
    if (words.size() > 1) list += "<li>" + EscapePc(words) + "</li>\n";
  }
  return list.empty() ? "" : "<ul>\n" + list + "</ul>\n";
}

// A text-mode screen's page: the cells, the text, the PNG and the source.
std::string Archive::ScreenBody(const TextShot& screen, const std::string& stem, Owner owner,
                                const std::string& alt) {
  // Returns only a fragment: the caller puts the page's start and end around it. The side files
  // are named by stem alone, so two screens with the same stem would claim the same paths.
  const std::string title = Utf8(screen.title);
  const std::string image = "images/" + stem + ".png";
  Png(image, screen.shot, title, owner);
  Add("text/" + stem + ".txt", screen.text, title, owner);
  std::string html = ScreenCells(screen) + "<h2>In words</h2>\n" + ScreenInWords(screen) +
                     "<p><a href=\"text/" + stem + ".txt\">The screen's text as a file</a> (UTF-8)";
  if (!screen.source.empty()) {
    // The record's title is the part before " ["; without that mark find gives npos and substr
    // keeps the whole title.
    Add("ansi/" + stem + ".ans",
        WithSauce(screen.source, title.substr(0, title.find(" [")), StaffFor("ANSI art")), title,
        owner);
    html += ", <a href=\"ansi/" + stem +
            ".ans\">the ANSI file</a> (code page 437, with its "
            "SAUCE record)";
  }
  return html + ".</p>\n" + Figure(image, alt, "As the reader sees it (720 by 400 pixels).");
}

std::string Archive::BoardWords(const std::string& title) {
  // BoardIn gives null when it finds no board for the title, and the title then stands alone. The
  // result is plain text, which WriteAdvert escapes before putting it into a paragraph.
  const Board* board = BoardIn(title);
  return board ? std::string(board->name) + ": " + std::string(board->facts) : title;
}

void Archive::WriteScreen(const TextShot& screen) {
  // The lookup throws for a code without a name. The one owner goes to the page and, through
  // ScreenBody, to its picture, text and ANSI file.
  const Names& names = screens_.at(screen.code);
  const Owner owner{Owner::Kind::kPage, screen.code};
  const std::string title = Utf8(screen.title);
  PageInfo info = InfoFor(title, Target::Kind::kTextScreen, screen.code);
  info.style = ScreenStyle(screen);
  info.description = "The bulletin-board advert " + BoardWords(title) + ", an ANSI screen by " +
                     std::string(StaffFor("ANSI art")) + " in " + std::string(kMagazine) + " " +
                     std::string(kIssue) + ".";
  const std::string alt = "The ANSI screen of " + BoardWords(title) +
                          "; the board's name in block letters over its facts in a double frame.";
  const std::string html = PageStart(info) + ReachedFrom(Target::Kind::kTextScreen, screen.code) +
                           ScreenBody(screen, names.stem, owner, alt);
  Add(names.html, html + PageEnd(), title, owner);
}

void Archive::WriteAdvert(const AdvertShot& advert) {
  const Names& names = adverts_.at(advert.argument);
  const std::string title = Utf8(advert.title);
  const std::string image = "images/advert-" + names.stem + ".png";
  Png(image, advert.shot, title);
  PageInfo info = InfoFor(title, Target::Kind::kAdvert, advert.argument);
  info.description =
      "The full-screen picture advert for " + BoardWords(title) + ", in " + IssueName() + ".";
  const std::string html = PageStart(info) + ReachedFrom(Target::Kind::kAdvert, advert.argument) +
                           "<p>" + Escape(BoardWords(title)) + ".</p>\n" +
                           Figure(image, "The picture advert of " + BoardWords(title) + ".",
                                  "The picture advert as the reader sees it (320 by 200 pixels).");
  Add(names.html, html + PageEnd(), title);
}

// A page of one text-mode screen that no menu leads to.
void Archive::WriteTextPage(const TextShot& screen, const std::string& stem, std::string title,
                            std::string description, const std::string& intro,
                            const std::string& alt) {
  // intro goes into the page as HTML, unescaped, so that it can hold links; a caller with plain
  // text has to escape it first. stem names the page as well as its side files.
  PageInfo info;
  info.title = std::move(title);
  info.style = ScreenStyle(screen);
  info.description = std::move(description);
  const std::string html =
      PageStart(info) + "<p>" + intro + "</p>\n" + ScreenBody(screen, stem, {}, alt) + PageEnd();
  Add(stem + ".html", html, info.title);
}

void Archive::WriteStartUp() {
  // The stem makes this page start-up.html, which WriteIntro links to by that name.
  WriteTextPage(walk_.start_up, "start-up", "The start-up dialogue",
                "What " + IssueName() + " says on the text screen as it starts, before the intro.",
                "The text screen as the magazine starts on a PC with a Sound Blaster and a mouse "
                "driver, asking which input device to use. Next: <a href=\"intro.html\">the "
                "intro</a>.",
                "The DOS text screen with the magazine's start-up lines, the last asking "
                "whether to use the mouse or none.");
}

void Archive::WriteIntro() {
  PageInfo info;
  info.title = "The intro";
  info.description =
      "The intro of " + IssueName() + ", frame by frame, as it plays before the top menu.";
  std::string html = PageStart(info) +
                     "<p>The intro as it plays after <a href=\"start-up.html\">the start-up "
                     "dialogue</a>, a frame every " +
                     std::to_string(kIntroFrameMs) +
                     " ms (frames like the one before are left out): a glowing line grows "
                     "from both edges to the middle, opens into blue bands that give way to "
                     "the " +
                     std::string(kMagazine) +
                     " logo, which stands and fades to black. Then the "
                     "<a href=\"index.html\">top menu</a>.</p>\n<ol class=\"frames\">\n";
  // After the line, the bands reach past the logo's columns (they span
  // the screen); then the logo stands at its brightest and fades.
  const auto bands = [](const host::Image& frame) { return LitLeftOf(frame, kIntroLogoLeft); };
  int standing = 0;
  // The measure for a standing logo is the brightest component among the frames without bands, so
  // every frame is looked at before the first is described. Banded frames are left out, or a
  // bright band could set a mark the logo does not reach.
  for (const host::Image& frame : walk_.intro) {
    if (!bands(frame)) standing = std::max(standing, Brightest(frame));
  }
  for (size_t i = 0; i < walk_.intro.size(); ++i) {
    const host::Image& frame = walk_.intro[i];
    const std::string image = "images/intro-" + Number("%02d", int(i + 1)) + ".png";
    const std::string what =
        "Intro, frame " + std::to_string(i + 1) + " of " + std::to_string(walk_.intro.size());
    const std::string logo = "the " + std::string(kMagazine) + " logo";
    // The order of the tests matters: a line growing from the edges also lights columns left of
    // the logo and would pass for bands if its rows were not counted first. A logo stands at nine
    // tenths of the mark or more, reckoned in whole numbers: with standing at 250, a frame at 225
    // stands and one at 224 is fading.
    const std::string shows =
        LitRows(frame) <= 2 ? "A glowing blue line growing in from both edges across the middle "
                              "of the black screen"
        : bands(frame)      ? "Blue bands opening from the middle, giving way to " + logo
        : Brightest(frame) * 10 >= standing * 9
            ? "T" + logo.substr(1) + " in chrome and blue on black"
            : "T" + logo.substr(1) + " fading to black";
    Png(image, frame, what);
    html += "<li>" + Figure(image, shows + ".", "Frame " + std::to_string(i + 1) + ".") + "</li>\n";
  }
  Add("intro.html", html + "</ol>\n" + PageEnd(), info.title);
}

void Archive::WriteCredits() {
  WriteTextPage(
      walk_.credits, "credits", "Closing credits",
      "The closing credits of " + IssueName() + ": its staff, its boards and the next issue.",
      "What the magazine leaves on the text screen when the reader quits.",
      "The DOS text screen after the magazine: the " + std::string(kMagazine) +
          " logo in block letters, the "
          "issue and its staff, the boards to call, greetings and the next issue.");
}

void Archive::WriteAbout() {
  // The facts come from the issue's constants and tables, so a row added to kStaff or kBoards
  // shows up without a change here. Their visible texts are escaped one by one, but kMonthIso and
  // kWebFontName go into attributes as they are and must hold no quotes or markup.
  PageInfo info;
  info.title = "About this issue";
  info.description =
      "About " + IssueName() + " (" + std::string(kMonth) + ") and this archive of it.";
  std::string html = PageStart(info) + "<table>\n<tr><th scope=\"row\">Magazine</th><td>" +
                     Escape(kMagazine) + ", a PC games magazine on disk</td></tr>\n" +
                     "<tr><th scope=\"row\">Issue</th><td>" + Escape(kIssue) + "</td></tr>\n" +
                     "<tr><th scope=\"row\">Month</th><td><time datetime=\"" +
                     std::string(kMonthIso) + "\">" + Escape(kMonth) + "</time></td></tr>\n" +
                     "<tr><th scope=\"row\">Covers</th><td>" + Escape(kCovers) + "</td></tr>\n" +
                     "<tr><th scope=\"row\">Next</th><td>" + Escape(kNextIssue) +
                     "</td></tr>\n</table>\n" + "<h2>Staff</h2>\n<table>\n";
  for (const StaffMember& member : kStaff) {
    html += "<tr><th scope=\"row\">" + Escape(member.handle) + "</th><td>" + Escape(member.role) +
            "</td></tr>\n";
  }
  html += "</table>\n<h2>Boards</h2>\n<ul>\n";
  for (const Board& board : kBoards) {
    html += "<li>" + Escape(board.name) + ": " + Escape(board.facts) + "</li>\n";
  }
  html += "</ul>\n";
  // The issue's own song is credited by the staff's list above.
  if (SongIsBorrowed()) html += "<h2>Music</h2>\n<p>" + SongCredit(Escape) + ".</p>\n";
  html += "<h2>This archive</h2>\n<p>Written by <code>vok --export</code> (" + Escape(Generator()) +
          "), which runs the magazine itself on its emulated PC, walks it by its own menus and "
          "records what a reader sees: every menu and page as screenshots, every page's lines as "
          "text, the text-mode screens as characters and colours. Page texts are the lines of "
          "the page viewer with the colour and style codes removed, as the magazine's own review "
          "extracts remove them. The screenshots are taken with the balls switched off (the "
          "Options menu's own switch), so that no ball covers any text; the pages' text is shown "
          "in the magazine's colours, lightened where needed to be read on black.</p>\n"
          "<p>The text-mode screens are drawn in Px IBM VGA8, from The Ultimate Oldschool PC Font "
          "Pack by VileR (int10h.org), licensed CC BY-SA 4.0 and carried here as <a href=\"" +
          std::string(kWebFontName) + "\">its TrueType file</a>.</p>\n<h2>Licence</h2>\n<p>" +
          Escape(kVokCopyright) + "</p>\n";
  Add("about.html", html + PageEnd(), info.title);
}

void Archive::WriteMusic() {
  // The page's links, its player and the names shown to the reader repeat these two paths.
  Add("music/vok.mod", walk_.module, "The music module");
  Add("music/vok.wav", music_.wav, "The music as heard");
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", music_.seconds);
  PageInfo info;
  info.title = "Music";
  // SongCredit takes the escaping as a function: the description gets the credit unchanged, the
  // page's body gets it escaped.
  info.description = "The music of " + IssueName() + ", " +
                     SongCredit([](std::string_view text) { return std::string(text); }) +
                     ", as a module and as heard.";
  // The words about the fade appear only for music that was cut at its loop. The fade's length is
  // a whole-number division, so 2500 ms would read as 2 seconds.
  const std::string html =
      PageStart(info) + "<p>The issue's tracker module" + ", " + SongCredit(Escape) +
      ", as the magazine plays it through the Sound Blaster: once through the song, " + seconds +
      " seconds, " + std::to_string(music_.rate_hz) + " samples a second" +
      (music_.looped ? ", ending where the song starts again, with a fade over its last " +
                           std::to_string(kLoopFadeMs / 1000) + " seconds"
                     : "") +
      ".</p>\n" + "<p><audio controls src=\"music/vok.wav\"></audio></p>\n<ul>\n" +
      "<li><a href=\"music/vok.wav\">vok.wav</a>, " + music_.description + "</li>\n" +
      "<li><a href=\"music/vok.mod\">vok.mod</a>, the module as the magazine carries it (" +
      std::to_string(walk_.module.size()) + " bytes)</li>\n</ul>\n";
  Add("music.html", html + PageEnd(), info.title);
}

}  // namespace archive
