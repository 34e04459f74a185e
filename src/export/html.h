#pragma once
// The archive's HTML: plain HTML5 with one shared style sheet, no script
// and no address outside the archive, readable without styles (text
// browsers, screen readers).
#include <string>
#include <string_view>

#include "export/walk.h"

namespace archive {

// Text (UTF-8) with &, <, > and " escaped.
std::string Escape(std::string_view text);
// PC characters as escaped UTF-8.
std::string EscapePc(std::string_view bytes);

// The head and the start of the body, with the navigation bar; `style` is
// extra CSS for this page (may be empty).
std::string PageStart(std::string_view title, std::string_view style = {});
std::string PageEnd();

// A screenshot shown at 4:3 with nearest-neighbour scaling.
std::string Figure(const std::string& src, std::string_view alt, std::string_view caption);

// A text-mode screen as coloured cells: the style for its 16 colours (for
// PageStart) and the cells as a <pre> of runs.
std::string ScreenStyle(const TextShot& screen);
std::string ScreenCells(const TextShot& screen);

// A page's lines as the viewer draws them: a <pre> of runs in their text
// colours (each line starts in style 1, the colour carries on from line to
// line), and the style for those colours (for PageStart).
std::string PageStyle(const PageShot& page);
std::string PageLines(const PageShot& page);

// A score as the viewer's bar: value 1..10 fills that many tenths.
std::string ScoreBar(uint8_t value);

extern const char* const kStyleSheet;
inline constexpr const char* kStyleSheetName = "style.css";

}  // namespace archive
