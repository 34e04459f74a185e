#pragma once
// The archive's HTML: plain HTML5 with one shared style sheet, no script
// (JSON-LD data aside) and no address outside the archive, readable without
// styles (text browsers, screen readers). The pages' own text is at least
// 4.5:1 against its background (WCAG AA); screenshots and the text-mode
// screens keep the magazine's exact colours.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/walk.h"

namespace archive {

// Text (UTF-8) with &, <, > and " escaped.
std::string Escape(std::string_view text);
// PC characters as escaped UTF-8.
std::string EscapePc(std::string_view bytes);

// "vok VERSION (commit COMMIT)": what wrote the archive.
std::string Generator();

// A link: its text (UTF-8) and where it goes (empty: nowhere).
struct Link {
  std::string text;
  std::string href;
};

// What a page's head and navigation say about it.
struct PageInfo {
  std::string title;        // UTF-8
  std::string description;  // UTF-8, one sentence or two
  std::string style;        // extra CSS for this page (may be empty)
  std::vector<Link> trail;  // the menus from the top to the page's own menu
  std::string sequence;     // "review" or "article": what prev and next lead to
  Link prev, next;          // in menu order
  std::string json_ld;      // structured data (a JSON object), or empty
  std::string heading;      // HTML of the <h1> instead of the escaped title
};

// The head and the start of the body: the navigation bar, where the page
// sits, previous and next, the heading.
std::string PageStart(const PageInfo& info);
std::string PageEnd();

// A screenshot shown at 4:3 with nearest-neighbour scaling.
std::string Figure(const std::string& src, std::string_view alt, std::string_view caption);

// A text-mode screen as coloured cells in the text-mode font: the style for
// its 16 colours (for PageInfo::style) and the cells as a <pre> of runs,
// hidden from screen readers (the page gives the same in words).
std::string ScreenStyle(const TextShot& screen);
std::string ScreenCells(const TextShot& screen);

// A page's lines as the viewer draws them: a <pre> of runs in their text
// colours (each line starts in style 1, the colour carries on from line to
// line), and the style for those colours (for PageInfo::style), each made
// light enough to read on black, its selectors below scope (a selector and
// a space, or empty).
std::string PageStyle(const PageShot& page, std::string_view scope = {});
std::string PageLines(const PageShot& page);

// A colour made lighter, toward white, until it stands at least 4.5:1
// against black; one that does already is returned as it is.
std::array<uint8_t, 3> ReadableOnBlack(std::array<uint8_t, 3> rgb);
double ContrastRatio(std::array<uint8_t, 3> a, std::array<uint8_t, 3> b);

// A score as the viewer's bar (hidden from screen readers: the number
// beside it says the same): value 1..10 fills that many tenths.
std::string ScoreBar(uint8_t value);

std::string StyleSheet();
inline constexpr const char* kStyleSheetName = "style.css";
// The text-mode font as the archive carries it (Px IBM VGA8, CC BY-SA 4.0).
inline constexpr const char* kWebFontName = "fonts/px-ibm-vga8.ttf";
extern const unsigned char kWebFont[];
extern const size_t kWebFont_size;

}  // namespace archive
