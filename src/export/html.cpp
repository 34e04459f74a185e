/*
 * Builds the archive's HTML and CSS as strings and keeps no state between calls. PageStart and
 * PageEnd enclose a page, and Figure, ScreenCells, PageLines and ScoreBar make pieces for its
 * body. ScreenCells and PageLines only write class names; the colours behind them come from
 * ScreenStyle and PageStyle, called with the same shot, so a class renamed in one has to be
 * renamed in its partner. Bytes captured from the program go through EscapePc, text that is
 * already UTF-8 through Escape.
 */
#include "export/html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/cp437.h"
#include "issue_data.h"
#include "vga/text_escapes.h"
#include "vok_version.h"

namespace archive {

std::string StyleSheet() {
  // In the nav separator the first space after \203A only ends the CSS escape, and the second is
  // the one shown. With step-start, .k is hidden for the first half of each 0.9 s and visible for
  // the second, with no fade between.
  return "body { background: #10101c; color: #d8d8e0; font-family: sans-serif; margin: 1em auto;\n"
         "       max-width: 60em; padding: 0 1em; }\n"
         "a { color: #8fc8ff; }\n"
         "nav { border-bottom: 1px solid #444; padding-bottom: .5em; }\n"
         "nav ol { list-style: none; padding: 0; margin: .5em 0 0; }\n"
         "nav li { display: inline; }\n"
         "nav li + li::before { content: \" \\203A  \"; }\n"
         "pre { font-family: monospace; line-height: 1.2; }\n"
         "pre.page { background: #000; padding: .5em; overflow-x: auto; }\n"
         "img.shot { width: 640px; max-width: 100%; height: auto; aspect-ratio: 4 / 3;\n"
         "           image-rendering: pixelated; image-rendering: crisp-edges; }\n"
         "figure { margin: 1em 0; }\n"
         "table { border-collapse: collapse; }\n"
         "td, th { padding: .1em .6em; text-align: left; }\n"
         ".bar { font-family: monospace; color: #f0a030; }\n"
         "/* The text-mode screens in the VGA's own font (Px IBM VGA8 by VileR,\n"
         "   int10h.org, CC BY-SA 4.0): its em is its 8 by 16 cell, so a line\n"
         "   height of one em tiles the cells at any zoom. */\n"
         "@font-face { font-family: \"Px IBM VGA8\"; src: url(\"" +
         std::string(kWebFontName) +
         "\") format(\"truetype\"); }\n"
         "pre.screen { display: inline-block; padding: 0; margin: 0; font-family: \"Px IBM "
         "VGA8\",\n"
         "             monospace; font-size: 16px; line-height: 1em; overflow-x: auto;\n"
         "             max-width: 100%; }\n"
         "@keyframes blink { 50% { visibility: hidden; } }\n"
         ".k { animation: blink 0.9s step-start infinite; }\n"
         "@media (prefers-reduced-motion: reduce) { .k { animation: none; } }\n"
         "ol.frames { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .5em; }\n"
         "ol.frames img.shot { width: 320px; }\n"
         "article + article { border-top: 1px solid #444; margin-top: 2em; }\n";
}

// Fits element text and attribute values in double quotes; a single quote passes unchanged, so
// attributes must not be written with single quotes. Apply it once only: a second pass turns &amp;
// into &amp;amp;.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string EscapePc(std::string_view bytes) {
  // Converting first is fine for the escaping, as the four characters it looks for are ASCII and
  // never occur inside a multi-byte UTF-8 sequence.
  return Escape(host::Cp437ToUtf8(bytes));
}

std::string Generator() {
  return "vok " + std::string(kVokVersionString);
}

// Titles, descriptions and link texts are escaped here. The hrefs, sequence, style, json_ld and
// heading go in as they are, so the caller must pass them ready for their place. An empty href in
// prev or next means there is no such neighbour.
std::string PageStart(const PageInfo& info) {
  // The empty data: icon keeps browsers from requesting a favicon.ico.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      Escape(info.title) + " - " + std::string(kMagazine) + " " + std::string(kIssue) +
      "</title>\n<meta name=\"description\" content=\"" + Escape(info.description) +
      "\">\n<meta name=\"generator\" content=\"" + Escape(Generator()) +
      "\">\n<link rel=\"icon\" href=\"data:,\">\n<link rel=\"stylesheet\" href=\"" +
      kStyleSheetName + "\">\n";
  if (!info.prev.href.empty()) html += "<link rel=\"prev\" href=\"" + info.prev.href + "\">\n";
  if (!info.next.href.empty()) html += "<link rel=\"next\" href=\"" + info.next.href + "\">\n";
  if (!info.style.empty()) html += "<style>\n" + info.style + "</style>\n";
  if (!info.json_ld.empty()) {
    html += "<script type=\"application/ld+json\">\n" + info.json_ld + "\n</script>\n";
  }
  html += "</head>\n<body>\n<header>\n<nav aria-label=\"Archive\"><a href=\"index.html\">" +
          std::string(kMagazine) + " " + std::string(kIssue) + ", <time datetime=\"" +
          std::string(kMonthIso) + "\">" + std::string(kMonth) +
          "</time></a> | <a href=\"issue.html\">The whole issue on one page</a>"
          " | <a href=\"about.html\">About</a> | <a href=\"music.html\">Music</a>"
          " | <a href=\"credits.html\">Credits</a> | <a href=\"manifest.json\">Manifest</a>";
  if (!info.trail.empty()) {
    html += "\n<ol aria-label=\"Where this page sits\">";
    for (const Link& link : info.trail) {
      html += "<li><a href=\"" + link.href + "\">" + Escape(link.text) + "</a></li>";
    }
    // The page itself closes the trail, unlinked, so info.trail must hold only the pages above it.
    html += "<li aria-current=\"page\">" + Escape(info.title) + "</li></ol>";
  }
  html += "</nav>\n";
  if (!info.prev.href.empty() || !info.next.href.empty()) {
    html += "<nav aria-label=\"Previous and next " + info.sequence + "\">";
    if (!info.prev.href.empty()) {
      html += "<a rel=\"prev\" href=\"" + info.prev.href + "\">Previous " + info.sequence + ": " +
              Escape(info.prev.text) + "</a>";
    }
    if (!info.prev.href.empty() && !info.next.href.empty()) html += " | ";
    if (!info.next.href.empty()) {
      html += "<a rel=\"next\" href=\"" + info.next.href + "\">Next " + info.sequence + ": " +
              Escape(info.next.text) + "</a>";
    }
    html += "</nav>\n";
  }
  // A heading is markup and is used unescaped; without one the escaped title serves.
  html += "</header>\n<main>\n<h1>" + (info.heading.empty() ? Escape(info.title) : info.heading) +
          "</h1>\n";
  return html;
}

std::string PageEnd() {
  return "</main>\n</body>\n</html>\n";
}

std::string Figure(const std::string& src, std::string_view alt, std::string_view caption) {
  // The width and height attributes let the browser reserve a 4:3 box before the image has loaded.
  return "<figure><img class=\"shot\" src=\"" + Escape(src) +
         "\" width=\"640\" height=\"480\" alt=\"" + Escape(alt) + "\"><figcaption>" +
         Escape(caption) + "</figcaption></figure>\n";
}

std::string ScreenStyle(const TextShot& screen) {
  std::string css;
  char rule[96];
  for (int i = 0; i < 16; ++i) {
    const uint8_t* c = screen.colours[i];
    std::snprintf(rule, sizeof rule, ".f%d { color: #%02x%02x%02x; }\n", i, c[0], c[1], c[2]);
    css += rule;
    // Backgrounds stop at 7 because the top bit of an attribute byte means blinking, which leaves
    // three bits for the background.
    if (i < 8) {
      std::snprintf(rule, sizeof rule, ".b%d { background: #%02x%02x%02x; }\n", i, c[0], c[1],
                    c[2]);
      css += rule;
    }
  }
  return css;
}

std::string ScreenCells(const TextShot& screen) {
  // A picture made of text: hidden from screen readers and out of reach
  // (inert), like an image; the page says the same in words.
  std::string html = "<pre class=\"screen b0\" aria-hidden=\"true\" inert>";
  for (int row = 0; row < 25; ++row) {
    int col = 0;
    while (col < 80) {
      // One run of cells of the same attribute.
      const uint8_t attr = screen.cells[row][col][1];
      std::string chars;
      // The first cell always matches, since attr was read from it, so every round moves col on
      // and the outer loop ends.
      for (; col < 80 && screen.cells[row][col][1] == attr; ++col) {
        chars += char(screen.cells[row][col][0]);
      }
      // Attribute 0x9E, for example, gives the classes f14 (low four bits), b1 (the next three)
      // and k (bit 7, blinking).
      html += "<span class=\"f" + std::to_string(attr & 15) + " b" +
              std::to_string((attr >> 4) & 7) + ((attr & 0x80) ? " k" : "") + "\">" +
              EscapePc(chars) + "</span>";
    }
    html += "\n";
  }
  return html + "</pre>\n";
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black and white (1.05 / 0.05). The
// order of the arguments does not matter.
double ContrastRatio(std::array<uint8_t, 3> a, std::array<uint8_t, 3> b) {
  const auto luminance = [](std::array<uint8_t, 3> rgb) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
      const double c = rgb[i] / 255.0;
      // Undoes the sRGB gamma, because the weights apply to linear light.
      sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Lightens a colour towards white until it reaches the 4.5:1 that WCAG level AA asks of normal
// text. Pure blue has only about 2.4:1 on black, so it is lightened, its first step giving 13, 13,
// 255; a colour that already passes comes back unchanged.
std::array<uint8_t, 3> ReadableOnBlack(std::array<uint8_t, 3> rgb) {
  constexpr double kAa = 4.5;
  const std::array<uint8_t, 3> black = {0, 0, 0};
  for (int step = 0; step <= 100 && ContrastRatio(rgb, black) < kAa; ++step) {
    // Adding 19 rounds the step up, so a channel below 255 moves by at least 1 (250 becomes 251),
    // while 255 stays put and cannot overflow.
    for (uint8_t& c : rgb) c = uint8_t(c + (255 - c + 19) / 20);  // a twentieth of the way
  }
  return rgb;
}

std::string PageStyle(const PageShot& page, std::string_view scope) {
  std::string css;
  char rule[64];
  const auto add = [&](const char* name, std::array<uint8_t, 3> colour, const char* extra) {
    const auto c = ReadableOnBlack(colour);
    std::snprintf(rule, sizeof rule, "%s { color: #%02x%02x%02x;%s }\n", name, c[0], c[1], c[2],
                  extra);
    // scope goes directly before the selector, so it must bring its own space to select
    // descendants. It is added outside rule, whose 64 bytes therefore need to hold only the fixed
    // part, at most 43 characters.
    css += std::string(scope) + rule;
  };
  for (int d = 0; d < 10; ++d) {
    const std::string name = ".t" + std::to_string(d);
    add(name.c_str(), page.text_colours[d], "");
  }
  add(".s2", page.style2_colour, " font-weight: bold;");
  return css;
}

// Turns the escape codes in the page's lines into spans. The colour carries over from one line to
// the next, while the style starts again at 1 on each line.
std::string PageLines(const PageShot& page) {
  std::string html = "<pre class=\"page\">";
  int colour = page.start_colour;
  for (const std::string& line : page.lines) {
    int style = 1;
    std::string run;
    const auto flush = [&] {
      if (run.empty()) return;
      // The remainder keeps the class within t0 to t9, the ones PageStyle defines. In style 2 the
      // colour number is still tracked but not shown.
      html += "<span class=\"" +
              (style == 2 ? std::string("s2") : "t" + std::to_string(colour % 10)) + "\">" +
              EscapePc(run) + "</span>";
      run.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
      const uint8_t ch = uint8_t(line[i]);
      if ((ch == kColourEscape || ch == kStyleEscape) && i + 1 < line.size()) {
        // As DrawText reads the digit: anything else is 0.
        const char digit = line[++i];
        const int number = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        // flush reads colour and style by reference, so the pending run has to go out before
        // either changes. Starting in colour 7, "AB", a colour escape with digit 4 and "CD" give
        // AB in t7 and CD in t4.
        flush();
        if (ch == kColourEscape) colour = number;
        // A style other than 1 or 2 leaves the current one in force, whereas a colour escape
        // always sets the colour.
        if (ch == kStyleEscape && (number == 1 || number == 2)) style = number;
        continue;
      }
      if (ch == kColourEscape || ch == kStyleEscape) break;  // an escape at the very end
      run += char(ch);
    }
    flush();
    html += "\n";
  }
  return html + "</pre>\n";
}

// Ten blocks, the first value of them solid: 7 gives seven solid and three light. A value outside
// 1 to 10 gives ten light ones. Screen readers skip the bar, so the score has to appear as text
// too.
std::string ScoreBar(uint8_t value) {
  const int filled = value >= 1 && value <= 10 ? value : 0;
  std::string bar = "<span aria-hidden=\"true\">";
  for (int i = 0; i < 10; ++i) bar += i < filled ? "\u2588" : "\u2591";
  return bar + "</span>";
}

}  // namespace archive
