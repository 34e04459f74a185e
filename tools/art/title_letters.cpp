/*
 * Draws a title as a mask of heavy, slanted letters made from geometry, fitted to a box.
 * LayOutTitle leads the way: the title is split into words, BestLayout tries the line breaks and
 * settles the height, LineMask renders each line by sampling Letter::Covers, and the lines are
 * centred in one mask. Stroke, gap and letter width scale with the height, starting from the
 * proportions of the style. The title should pass TitleProblem first, since one without words
 * gives no lines and LineAt needs at least one.
 */
#include "title_letters.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

#include "host/cp437.h"

namespace {

// Distance from point p to segment ab.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  // `t` is the nearest point's place along the segment, and clamping it to the ends gives strokes
  // round caps. The two ends must differ, as the squared length is the divisor.
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// The power 3 gives squarer corners than an ellipse's 2: on the diagonal 0.79 of both half sizes
// is still inside (2 x 0.493 = 0.986), where an ellipse ends at about 0.707.
bool Superellipse(float u, float v, float a, float b) {
  return std::pow(std::abs(u / a), 3.0f) + std::pow(std::abs(v / b), 3.0f) <= 1.0f;
}

// One letter in its cell: x from 0 (left) to w, y from 0 (top) to h; t is
// the stroke. V, O and K are the issue's own letters; the rest are built
// from the same strokes: stems t wide, bars 0.9 t high, slanted segments
// 1.1 t wide, rings t wide at the sides and 0.9 t at top and bottom.
struct Letter {
  float w, h, t;

  // Stem and Bar each test one axis only. A Bar therefore runs the width of the cell and a Stem
  // its full height unless the caller limits them.
  bool Stem(float x, float left) const { return x >= left && x <= left + t; }
  bool Bar(float y, float top) const { return y >= top && y <= top + t * 0.9f; }
  bool Stroke(float x, float y, float ax, float ay, float bx, float by) const {
    return SegmentDistance(x, y, ax, ay, bx, by) <= t * 0.55f;
  }
  // The ring around (cx, cy) of half sizes a and b.
  bool Ring(float x, float y, float cx, float cy, float a, float b) const {
    const float u = x - cx, v = y - cy;
    return Superellipse(u, v, a, b) && !Superellipse(u, v, a - t, b - t * 0.9f);
  }
  // The O: the ring of the whole cell.
  bool O(float x, float y) const { return Ring(x, y, w / 2, h / 2, w / 2, h / 2); }
  // A bowl from x0 to x1 and y0 to y1, open to the left: the right half of
  // a ring, and bars from its ends to x0.
  bool Bowl(float x, float y, float x0, float x1, float y0, float y1) const {
    // The curve is no wider than it is half high, and straight bars fill the rest. From x 0 to 60
    // and y 0 to 50, `b` and `a` are 25 and `cx` is 35: bars up to 35, the half ring from there to
    // 60.
    const float b = (y1 - y0) / 2, a = std::min(b, x1 - x0), cx = x1 - a;
    // Needed for the last line, which would otherwise accept points above y0 and below y1.
    if (y < y0 || y > y1 || x < x0) return false;
    if (x >= cx) return Ring(x, y, cx, y0 + b, a, b);
    return y <= y0 + t * 0.9f || y >= y1 - t * 0.9f;
  }
  // V's strokes, meeting at the foot.
  bool V(float x, float y) const {
    // The centre lines start half a stroke inside the cell's edges at the top and meet at w / 2
    // when y is h. The thickness is measured along the row, not across the stroke.
    const float half = w / 2, slope = (half - t / 2) / h;
    const float centre_left = t / 2 + y * slope, centre_right = w - t / 2 - y * slope;
    const bool left = std::abs(x - centre_left) <= t / 2 + 0.3f;
    const bool right = std::abs(x - centre_right) <= t / 2 + 0.3f;
    return left || right;
  }
  bool K(float x, float y) const {
    if (x <= t) return true;
    const float arm = SegmentDistance(x, y, t * 0.7f, h * 0.62f, w - t * 0.45f, 0);
    const float leg = SegmentDistance(x, y, t * 1.1f, h * 0.42f, w - t * 0.45f, h);
    // The leg is cut off above 0.45 h so that the round start of its stroke does not show there.
    return arm <= t * 0.55f || (leg <= t * 0.55f && y >= h * 0.45f);
  }
  bool P(float x, float y) const { return Stem(x, 0) || Bowl(x, y, 0, w, 0, h * 0.58f); }
  // The O with an opening cut in its right side, 0.18 h up and down from the middle.
  bool C(float x, float y) const {
    return O(x, y) && !(x > w * 0.6f && std::abs(y - h / 2) < h * 0.18f);
  }

  // Expects upper case, with x measured from the letter's own left edge. Anything not listed, the
  // space included, covers nothing.
  bool Covers(char c, float x, float y) const {
    // Bars have no limit in x, so without this they would run into the neighbouring letters.
    if (x < 0 || x > w) return false;
    const float mid = h / 2 - t * 0.45f;  // a middle bar's top
    switch (c) {
      case 'A': {  // V's strokes upside down, a stroke apart at the top: a flat apex
        // At the top `left` comes to w / 2 - t / 2 and `right` to w / 2 + t / 2. With w = 60 and t
        // = 13 these are 23.5 and 36.5, a stroke apart, so the two strokes touch.
        const float slope = (w / 2 - t) / h, up = h - y;
        const float left = t / 2 + up * slope, right = w - t / 2 - up * slope;
        return std::abs(x - left) <= t / 2 + 0.3f || std::abs(x - right) <= t / 2 + 0.3f ||
               (Bar(y, h * 0.6f) && x >= left && x <= right);
      }
      case 'B':
        // The bowls overlap by exactly one bar. With h = 50 and t = 13 the upper ends at 30.85 and
        // the lower begins at 19.15, which leaves 11.7 = 0.9 t.
        return Stem(x, 0) || Bowl(x, y, 0, w * 0.92f, 0, h * 0.5f + t * 0.45f) ||
               Bowl(x, y, 0, w, mid, h);
      case 'C':
        return C(x, y);
      case 'D':
        return Stem(x, 0) || Bowl(x, y, 0, w, 0, h);
      case 'E':
        return Stem(x, 0) || Bar(y, 0) || (Bar(y, mid) && x <= w * 0.85f) || Bar(y, h - t * 0.9f);
      case 'F':
        return Stem(x, 0) || Bar(y, 0) || (Bar(y, mid) && x <= w * 0.85f);
      case 'G':
        // The opening ends at mid height, where the bar begins.
        return (O(x, y) && !(x > w * 0.6f && y > h * 0.25f && y < h * 0.5f)) ||
               (Bar(y, h * 0.5f) && x >= w * 0.5f && x <= w - t * 0.3f);
      case 'H':
        return Stem(x, 0) || Stem(x, w - t) || Bar(y, mid);
      case 'I':
        return Stem(x, (w - t) / 2);
      case 'J':
        // The ring's lower half ends at h, as 0.62 h + 0.38 h is the full height, and the stem
        // takes over at the ring's centre.
        return (Ring(x, y, w / 2, h * 0.62f, w / 2, h * 0.38f) && y >= h * 0.62f) ||
               (Stem(x, w - t) && y <= h * 0.62f);
      case 'K':
        return K(x, y);
      case 'L':
        return Stem(x, 0) || Bar(y, h - t * 0.9f);
      case 'M':
        return Stem(x, 0) || Stem(x, w - t) || Stroke(x, y, t / 2, 0, w / 2, h * 0.7f) ||
               Stroke(x, y, w - t / 2, 0, w / 2, h * 0.7f);
      case 'N':
        return Stem(x, 0) || Stem(x, w - t) || Stroke(x, y, t / 2, 0, w - t / 2, h);
      case 'O':
        return O(x, y);
      case 'P':
        return P(x, y);
      case 'Q':
        return O(x, y) || Stroke(x, y, w * 0.55f, h * 0.68f, w - t * 0.4f, h);
      case 'R':
        return P(x, y) || (Stroke(x, y, w * 0.35f, h * 0.5f, w - t * 0.45f, h) && y >= h * 0.55f);
      case 'S': {
        // Each ring is 2b high. With h = 50 and t = 13, `b` is 15.425, so the upper ring ends at
        // 30.85 and the lower begins at 19.15, sharing 0.9 t.
        const float b = (h / 2 + t * 0.45f) / 2;  // the two rings share the middle bar
        // Drops the ring's lower left quarter and opens its right side between 0.6 b and b. The
        // foot is the same shape turned by half a turn.
        const bool top = Ring(x, y, w / 2, b, w / 2, b) && (y <= b || x <= w / 2) &&
                         !(x > w / 2 && y > b * 0.6f && y <= b);
        const bool foot = Ring(x, y, w / 2, h - b, w / 2, b) && (y >= h - b || x >= w / 2) &&
                          !(x < w / 2 && y < h - b * 0.6f && y >= h - b);
        return top || foot;
      }
      case 'T':
        return Bar(y, 0) || Stem(x, (w - t) / 2);
      case 'U':
        // The lower half of the O with stems above; both change over at h / 2.
        return (O(x, y) && y >= h / 2) || ((Stem(x, 0) || Stem(x, w - t)) && y <= h / 2);
      case 'V':
        return V(x, y);
      case 'W':
        return Stroke(x, y, t / 2, 0, w * 0.28f, h - t * 0.4f) ||
               Stroke(x, y, w * 0.28f, h - t * 0.4f, w / 2, h * 0.35f) ||
               Stroke(x, y, w / 2, h * 0.35f, w * 0.72f, h - t * 0.4f) ||
               Stroke(x, y, w * 0.72f, h - t * 0.4f, w - t / 2, 0);
      case 'X':
        return Stroke(x, y, t / 2, 0, w - t / 2, h) || Stroke(x, y, w - t / 2, 0, t / 2, h);
      case 'Y':
        return Stroke(x, y, t / 2, 0, w / 2, h / 2) || Stroke(x, y, w - t / 2, 0, w / 2, h / 2) ||
               (Stem(x, (w - t) / 2) && y >= h / 2);
      case 'Z':
        return Bar(y, 0) || Bar(y, h - t * 0.9f) ||
               Stroke(x, y, w - t * 0.6f, t * 0.9f, t * 0.6f, h - t * 0.9f);
      case '0':
        // The slash inside the ring sets the zero apart from the letter O.
        return O(x, y) || Stroke(x, y, w * 0.35f, h * 0.68f, w * 0.65f, h * 0.32f);
      case '1':
        return Stem(x, (w - t) / 2) || Stroke(x, y, w / 2, t / 2, w * 0.1f, h * 0.28f) ||
               Bar(y, h - t * 0.9f);
      case '2': {
        const float b = h * 0.3f;
        // The ring gives the top half and a little of the right side, down to 0.45 h, where the
        // slanted stroke picks it up.
        return (Ring(x, y, w / 2, b, w / 2, b) && (y <= b || x >= w / 2) && y <= h * 0.45f) ||
               Stroke(x, y, w - t * 0.6f, h * 0.42f, t * 0.6f, h - t * 0.9f) ||
               Bar(y, h - t * 0.9f);
      }
      case '3':
        // The two bowls of the B without its stem, starting at 0.1 w.
        return Bowl(x, y, w * 0.1f, w * 0.92f, 0, h * 0.5f + t * 0.45f) ||
               Bowl(x, y, w * 0.1f, w, mid, h);
      case '4':
        return Stroke(x, y, w * 0.72f, 0, t / 2, h * 0.66f) || Bar(y, h * 0.64f) ||
               Stem(x, w * 0.72f - t / 2);
      case '5':
        return Bar(y, 0) || (Stem(x, 0) && y <= h * 0.45f) || Bowl(x, y, 0, w, h * 0.4f, h);
      case '6': {
        const float b = h * 0.3f;
        // The closed ring fills the lower 0.6 h. The arc above comes from the O: its left half,
        // and its right half only in the top 0.2 h. The 9 is this turned by half a turn.
        return Ring(x, y, w / 2, h - b, w / 2, b) ||
               (O(x, y) && y <= h / 2 && (x <= w / 2 || y <= h * 0.2f));
      }
      case '7':
        return Bar(y, 0) || Stroke(x, y, w - t * 0.55f, t * 0.9f, w * 0.3f, h);
      case '8':
        // The upper ring's centre equals its half height, so it starts at 0; the lower one's
        // centre and half height add up to h. They overlap by a little over a bar.
        return Ring(x, y, w / 2, h * 0.25f + t * 0.23f, w * 0.44f, h * 0.25f + t * 0.23f) ||
               Ring(x, y, w / 2, h * 0.74f - t * 0.23f, w / 2, h * 0.26f + t * 0.23f);
      case '9': {
        const float b = h * 0.3f;
        return Ring(x, y, w / 2, b, w / 2, b) ||
               (O(x, y) && y >= h / 2 && (x >= w / 2 || y >= h * 0.8f));
      }
      default:
        return false;
    }
  }
};

// The width of a character's cell, in letter widths.
float Advance(char c) {
  switch (c) {
    case ' ':
      return 0.5f;
    case 'I':
      return 0.35f;
    case '1':
      return 0.7f;
    case 'M':
      return 1.25f;
    case 'W':
      return 1.3f;
    default:
      return 1.0f;
  }
}

float Advances(const std::string& line) {
  float sum = 0;
  for (char c : line) sum += Advance(c);
  return sum;
}

// One line of letters filling width x height.
Mask LineMask(const std::string& line, int width, int height, float stroke, float gap,
              float shear) {
  const int gaps = int(line.size()) - 1;
  // Solves the line's width for one letter width: the slant and the gaps come off first. For three
  // plain letters, width 186, height 50, shear 0.12 and gap 8 this is (186 - 6 - 16) / 3 = 54.67.
  const float W = (float(width) - float(height) * shear - float(gaps) * gap) / Advances(line);
  const float H = float(height);
  std::vector<float> starts;
  float start = 0;
  for (char c : line) {
    starts.push_back(start);
    start += Advance(c) * W + gap;
  }
  Mask m;
  m.width = width;
  m.height = height;
  m.inside.assign(size_t(width * height), 0);
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      int hits = 0;
      // Sixteen samples on a 4 x 4 grid inside the pixel, at offsets 0.125, 0.375, 0.625 and
      // 0.875.
      for (int s = 0; s < 16; ++s) {
        const float y = float(py) + (float(s / 4) + 0.5f) / 4.0f;
        // Undoes the slant before asking the upright letter. The shift is greatest at the top and
        // fades to nothing at the foot, so the letters lean right.
        const float x = float(px) + (float(s % 4) + 0.5f) / 4.0f - (H - y) * shear;
        bool covered = false;
        for (size_t i = 0; i < line.size() && !covered; ++i) {
          const Letter letter{Advance(line[i]) * W, H, stroke};
          covered = letter.Covers(line[i], x - starts[i], y);
        }
        hits += covered && y >= 0 && y <= H;
      }
      // A pixel is set when at least half its samples are covered.
      m.inside[size_t(py * width + px)] = hits >= 8;
    }
  return m;
}

std::vector<std::string> Words(const std::string& title) {
  std::vector<std::string> words;
  std::string word;
  // The added space closes the last word. Runs of spaces give no empty words.
  for (char c : title + ' ') {
    if (c != ' ') {
      word += char(std::toupper(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

struct Layout {
  std::vector<std::string> lines;
  int height = 0;    // of a line
  float widest = 0;  // the widest line's width per pixel of height
};

// The style's letter width per pixel of height.
float LetterPerRow(const TitleStyle& style) {
  // The style's own width is taken to hold three plain letters and two gaps, hence the 2 and the
  // 3.
  return (float(style.width) - float(style.height) * style.shear - 2.0f * float(style.gap)) / 3.0f /
         float(style.height);
}

// Every way of breaking the words into 1..kMaxTitleLines lines, each at the
// height its widest line (with the narrowest letters) and the box allow;
// the highest wins, the fewest lines among equals, and of as many lines the
// most even.
Layout BestLayout(const std::vector<std::string>& words, const TitleStyle& style, int box_width,
                  int box_height) {
  // The narrowest letter, the gap and the shear per pixel of height.
  const float letter = std::min(LetterPerRow(style), style.narrowest);
  const float gap = float(style.gap) / float(style.height);
  Layout best;
  const int n = int(words.size());
  for (int lines = 1; lines <= std::min(n, kMaxTitleLines); ++lines) {
    // Break points as a bit set over the n - 1 spaces.
    for (unsigned breaks = 0; breaks < (1u << (n - 1)); ++breaks) {
      // A set bit ends a line after that word, so the number of bits fixes the number of lines.
      // With four words, the bits 010 give two lines of two words.
      if (std::popcount(breaks) != lines - 1) continue;
      Layout layout;
      std::string line = words[0];
      for (int w = 1; w <= n; ++w) {
        if (w == n || (breaks >> (w - 1) & 1)) {
          layout.lines.push_back(line);
          if (w < n) line = words[size_t(w)];
        } else {
          line += ' ' + words[size_t(w)];
        }
      }
      float height = float(box_height - (lines - 1) * style.lead) / float(lines);
      float widest = 0;
      for (const std::string& l : layout.lines) {
        // Letters, gaps and slant all grow with the height, so a line's width is this value times
        // the height. Dividing the box width by it gives the greatest height that fits.
        const float per_row = Advances(l) * letter + float(l.size() - 1) * gap + style.shear;
        height = std::min(height, float(box_width) / per_row);
        widest = std::max(widest, per_row);
      }
      // Rounded down, so the lines still fit the box. It also makes equal heights common, which is
      // when the choice by evenness counts.
      layout.height = int(height);
      layout.widest = widest;
      // Line counts are tried in rising order, so demanding a strictly greater height keeps the
      // fewest lines on a tie. The second case only compares layouts with the same number of
      // lines.
      if (layout.height > best.height ||
          (layout.height == best.height && int(layout.lines.size()) == lines &&
           int(best.lines.size()) == lines && widest < best.widest)) {
        best = layout;
      }
    }
  }
  return best;
}

}  // namespace

const TitleLine& TitleArt::LineAt(int y) const {
  for (const TitleLine& line : lines)
    if (y < line.y + line.height) return line;
  return lines.back();
}

std::string TitleProblem(const std::string& title) {
  if (title.size() > size_t(kMaxTitleLength))
    return "is " + std::to_string(title.size()) + " characters long (at most " +
           std::to_string(kMaxTitleLength) + ")";
  for (size_t pos = 0; pos < title.size();) {
    // NextCodePoint moves `pos` on, which is why the loop header has no step.
    const char32_t c = host::NextCodePoint(title, pos);
    const char32_t u = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if (u != ' ' && !(u >= 'A' && u <= 'Z') && !(u >= '0' && u <= '9'))
      return "holds " + host::CharacterName(c) +
             ", which the pictures cannot draw (letters A to Z, digits and spaces only)";
  }
  // Catches empty titles and titles of spaces only; a digit is enough to pass.
  if (Words(title).empty()) return "has no letter";
  return "";
}

TitleArt LayOutTitle(const std::string& title, const TitleStyle& style, int box_width,
                     int box_height) {
  const Layout layout = BestLayout(Words(title), style, box_width, box_height);
  const int h = layout.height;
  // The letters' proportions at this height; exact at the style's own.
  const float stroke = float(h * style.stroke) / float(style.height);
  const float gap = float(h * style.gap) / float(style.height);
  // Starts from the style's full letter width. All lines share the one result, so the line that
  // needs the most narrowing sets it for the others.
  float letter = LetterPerRow(style) * float(h);
  for (const std::string& line : layout.lines) {  // narrower where a line needs it
    const float room = float(box_width) - float(line.size() - 1) * gap - float(h) * style.shear;
    letter = std::min(letter, room / Advances(line));
  }
  TitleArt art;
  std::vector<Mask> masks;
  for (const std::string& line : layout.lines) {
    // The inverse of LineMask's sum for the letter width, so LineMask arrives at `letter` again
    // but for the rounding to whole pixels.
    const float width =
        Advances(line) * letter + float(line.size() - 1) * gap + float(h) * style.shear;
    masks.push_back(LineMask(line, int(std::lround(width)), h, stroke, gap, style.shear));
    art.mask.width = std::max(art.mask.width, masks.back().width);
  }
  const int lines = int(masks.size());
  // The lead stands only between lines, so a single line has just its own height.
  art.mask.height = lines * h + (lines - 1) * style.lead;
  art.mask.inside.assign(size_t(art.mask.width * art.mask.height), 0);
  for (int i = 0; i < lines; ++i) {
    const Mask& m = masks[size_t(i)];
    // Centres the line within the widest one and records where it stands, which LineAt later uses.
    const TitleLine line{(art.mask.width - m.width) / 2, i * (h + style.lead), m.width, h};
    art.lines.push_back(line);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (m.At(x, y)) art.mask.inside[size_t((line.y + y) * art.mask.width + line.x + x)] = 1;
  }
  return art;
}
