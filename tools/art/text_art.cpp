/*
 * Reads and writes the text forms of the menu font and the ball sprites. Both readers load the
 * whole file as lines and then walk them in a fixed order, so that a message can name the file and
 * line where the order breaks. ReadBalls turns characters into palette indices through
 * BallRampStart, and WriteBalls turns them back through the same function. Results are filled in
 * as lines are accepted, so a failed read may leave them half filled.
 */
#include "text_art.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "host/read_file.h"

namespace {

// The file's lines without trailing carriage returns.
// (At most 1 MiB: far more than any font or ball file.)
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  std::string text;
  if (!host::ReadFile(path, text, 1 << 20)) {
    error = path + ": cannot be read";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// Takes an index from 0 and prints a line number from 1.
std::string Where(const std::string& path, size_t line) {
  return path + ":" + std::to_string(line + 1) + ": ";
}

}  // namespace

// Each ramp has five entries: 101..105, 107..111 and 112..116. Entry 106 between the first two is
// the letter's white.
int BallRampStart(int n) {
  return n == 1 ? 101 : n == 2 ? 107 : 112;
}

bool ReadGlyphs(const std::string& path, int size, GlyphRows& glyphs, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  size_t i = 0;
  for (int code = 32; code <= 96; ++code) {
    while (i < lines.size() && (lines[i].empty() || lines[i][0] == '#')) ++i;
    // The header for '#' is "[#]", which starts with a bracket and so is not skipped as a comment.
    const std::string header = std::string("[") + char(code) + "]";
    if (i >= lines.size() || lines[i] != header) {
      error = Where(path, i) + "expected " + header;
      return false;
    }
    ++i;
    // Slot 0 stays empty: space (32) goes to 1 and the grave accent (96) to 65, the last of the
    // 66.
    const int g = code - 31;
    // Rows are taken as they come, without skipping comments, because a lit row may itself begin
    // with #.
    for (int r = 0; r < size; ++r, ++i) {
      // Past the end of the file a row reads as empty and fails the length check.
      const std::string row = i < lines.size() ? lines[i] : "";
      if (int(row.size()) != size || row.find_first_not_of("#.") != std::string::npos) {
        error = Where(path, i) + "glyph " + header + " row " + std::to_string(r + 1) + " needs " +
                std::to_string(size) + " characters of # and .";
        return false;
      }
      // Bits are only added, so the glyphs must come in zeroed. Column 0 is 0x80, and the row
      // ".#..." gives 0x40.
      for (int c = 0; c < size; ++c)
        if (row[size_t(c)] == '#') glyphs.rows[g][r] |= uint8_t(0x80 >> c);
    }
  }
  // Only blank lines may follow the last glyph; a comment here is an error.
  for (; i < lines.size(); ++i) {
    if (!lines[i].empty()) {
      error = Where(path, i) + "text after the last glyph";
      return false;
    }
  }
  return true;
}

bool ReadBalls(const std::string& path, BallArt& balls, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  bool have_entry[16] = {};
  int ball = 0;  // the ball whose rows follow, 0 before the first
  int row = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    // Palette lines are taken wherever they stand, even between a ball's rows. If an entry is
    // repeated, the last line wins.
    if (line.rfind("palette", 0) == 0) {
      std::istringstream fields(line.substr(7));
      int index = 0, r = 0, g = 0, b = 0;
      if (!(fields >> index >> r >> g >> b) || index < 101 || index > 116) {
        error = Where(path, i) + "expected palette <101..116> <r> <g> <b>";
        return false;
      }
      const int values[3] = {r, g, b};
      for (int k = 0; k < 3; ++k) {
        if (values[k] < 0 || values[k] > 63) {
          error = Where(path, i) + "palette components are 0..63";
          return false;
        }
        balls.palette[(index - 101) * 3 + k] = uint8_t(values[k]);
      }
      have_entry[index - 101] = true;
      continue;
    }
    // Rows are counted per ball, and after 13 of them only the next header fits. After ball 3 any
    // further line that is not blank, a comment or a palette line is an error.
    if (ball == 0 || row == 13) {  // a ball's header comes next
      const std::string header = "[ball " + std::to_string(ball + 1) + "]";
      if (ball == 3 || line != header) {
        error = Where(path, i) + "expected " + (ball == 3 ? "nothing after ball 3" : header);
        return false;
      }
      ++ball;
      row = 0;
      continue;
    }
    if (line.size() != 14) {
      error = Where(path, i) + "ball " + std::to_string(ball) + " row " + std::to_string(row + 1) +
              " needs 14 characters";
      return false;
    }
    for (int c = 0; c < 14; ++c) {
      const char ch = line[size_t(c)];
      uint8_t v = 0;
      if (ch >= '1' && ch <= '5') {
        // A digit counts from the start of the ball's own ramp: '3' in ball 2 is 107 + 2 = 109.
        v = uint8_t(BallRampStart(ball) + (ch - '1'));
      } else if (ch == 'W') {
        v = kBallLetterColour;
      } else if (ch != '.') {
        error = Where(path, i) + "sprite characters are . 1 2 3 4 5 W";
        return false;
      }
      balls.sprites[ball - 1][row * 14 + c] = v;
    }
    ++row;
  }
  // Catches a file that ends early, which the checks on single lines cannot see.
  if (ball != 3 || row != 13) {
    error = path + ": needs three balls of 13 rows";
    return false;
  }
  for (int e = 0; e < 16; ++e) {
    if (!have_entry[e]) {
      error = path + ": no palette line for entry " + std::to_string(101 + e);
      return false;
    }
  }
  return true;
}

bool WriteBalls(const std::string& path, const BallArt& balls, std::string& error) {
  std::ofstream out(path);
  out << "# The three balls of the menu screen, 14 x 13 each.\n"
         "# . transparent, 1..5 the ball's ramp from darkest to brightest, W the letter.\n";
  for (int e = 0; e < 16; ++e)
    out << "palette " << 101 + e << ' ' << int(balls.palette[e * 3]) << ' '
        << int(balls.palette[e * 3 + 1]) << ' ' << int(balls.palette[e * 3 + 2]) << '\n';
  for (int n = 1; n <= 3; ++n) {
    out << "\n[ball " << n << "]\n";
    for (int r = 0; r < 13; ++r) {
      for (int c = 0; c < 14; ++c) {
        const int v = balls.sprites[n - 1][r * 14 + c];
        // The reverse of ReadBalls: 109 in ball 2 is '1' + 2 = '3'. Transparent and white are
        // tested first because they lie outside the ramps, and any other value must be in this
        // ball's ramp.
        out << (v == 0 ? '.' : v == kBallLetterColour ? 'W' : char('1' + v - BallRampStart(n)));
      }
      out << '\n';
    }
  }
  // A failed open also leaves the stream in error, so this one check covers opening as well.
  if (!out) {
    error = path + ": write failed";
    return false;
  }
  return true;
}
