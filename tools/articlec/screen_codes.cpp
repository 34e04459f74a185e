/*
 * Simulates the cursor of a text-mode screen while its source is read, and lists what would go
 * wrong. Read passes the bytes to Put, which either writes them as characters or gathers them in
 * `pending_` until a command runs or a broken rule makes them literal. Commands and written
 * characters move the same cursor, which is how scrolls and moves off the screen come to light.
 * The place in the source is counted separately, so that faults point into the file and not at the
 * screen.
 */
#include "screen_codes.h"

#include <algorithm>

#include "content/ansi.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Follows the interpreter over the source: its open sequence, and the cursor
// on the 80×25 screen as the bytes written move it.
class ScreenReader {
 public:
  std::vector<ScreenCodeProblem> Read(std::string_view source) {
    for (size_t i = 0; i < source.size(); ++i) {
      const char ch = source[i];
      // The CR put in here does not advance `column_`, so the places reported stay those of the
      // source file.
      if (ch == '\n' && (i == 0 || source[i - 1] != '\r')) Put('\r');
      Put(ch);
      if (ch == '\n') {
        ++line_;
        column_ = 1;
      } else {
        ++column_;
      }
    }
    if (!pending_.empty()) Problem(start_, "an escape sequence is still open at the end");
    // Moves the list out, so a reader serves for one Read.
    return std::move(problems_);
  }

 private:
  struct Place {
    int line = 1, column = 1;
  };

  void Problem(Place at, std::string what) { problems_.push_back({at.line, at.column, what}); }
  Place Here() const { return {line_, column_}; }

  // One byte into the interpreter.
  void Put(char ch) {
    if (ch != char(kEscape) && pending_.empty()) return Write(ch);
    if (ch == char(kEscape)) {
      if (pending_.empty()) {
        pending_ = ch;
        // Kept until the next sequence opens, so a fault found at the command letter or later
        // still points at the escape byte.
        start_ = Here();
        return;
      }
      // The second escape byte is written out with the first and opens nothing: in ESC ESC "[" the
      // bracket is then plain text.
      return Literal("a second escape byte inside an escape sequence", ch);
    }
    if (pending_.size() == 1) {
      if (ch == '[') {
        pending_ += ch;
        return;
      }
      return Literal("the escape byte is not followed by \"[\"", ch);
    }
    if (ch == '[') return Literal("\"[\" inside an escape sequence", ch);
    if (kAnsiCommands.find(ch) != std::string_view::npos) return Run(ch);
    if (!IsDigit(ch) && ch != ';') {
      std::string commands;
      for (const char c : kAnsiCommands) (commands += commands.empty() ? "" : " ") += c;
      return Literal(std::string("\"") + ch + "\" ends no escape sequence (the commands are " +
                         commands + ")",
                     ch);
    }
    pending_ += ch;
    if (int(pending_.size()) > kMaxPendingLength) {
      Literal("an escape sequence longer than " + std::to_string(kMaxPendingLength) +
                  " characters",
              {});
    }
  }

  // The interpreter writes the open sequence and `tail` out as characters.
  void Literal(const std::string& why, std::string_view tail) {
    Problem(start_, why + ": it is shown as characters");
    std::string text = pending_;
    text += tail;
    pending_.clear();
    // Goes to Write and not back to Put, or the escape byte would open the sequence again. The
    // cursor moves for what is shown: ESC "[2X" takes four columns.
    for (const char c : text) Write(c);
  }
  void Literal(const std::string& why, char tail) { Literal(why, std::string_view(&tail, 1)); }

  // The next parameter of the open sequence, as the interpreter takes it.
  int NextParameter(char command) {
    // -1 means that no digit is left, even if semicolons are.
    if (pending_.size() < 3 || pending_.find_first_of("0123456789", 2) == std::string::npos) {
      return -1;
    }
    // An empty parameter counts as 0 and uses up its semicolon: "[;5H" gives 0, then 5, which Run
    // turns into row 1, column 5.
    if (pending_[2] == ';') {
      pending_.erase(2, 1);
      return 0;
    }
    size_t n = 1;
    while (2 + n < pending_.size() && n < 3 && IsDigit(pending_[2 + n])) ++n;
    // `n` stops at 3, enough to tell that the parameter is too long. Literal empties `pending_`,
    // so later calls return -1 and the loop for 'm' ends.
    if (n == 3) {
      Literal("a parameter of three digits or more (at most two)", command);
      return -1;
    }
    const int value = std::stoi(pending_.substr(2, n));
    pending_.erase(2, n);
    // Drops the separator, so that the next call starts at the next parameter: "12;40" leaves
    // "40".
    if (pending_.size() > 2 && pending_[2] == ';') pending_.erase(2, 1);
    return value;
  }

  void Run(char command) {
    // A missing or zero count moves by one, so "[A" and "[0A" do the same. These moves stop at the
    // screen's edge and do not scroll.
    const int count = (command >= 'A' && command <= 'D') ? std::max(1, NextParameter(command)) : 0;
    switch (command) {
      case 'A': y_ = std::max(1, y_ - count); break;
      case 'B': y_ = std::min(kScreenRows, y_ + count); break;
      case 'C': x_ = std::min(kScreenColumns, x_ + count); break;
      case 'D': x_ = std::max(1, x_ - count); break;
      case 'H':
      case 'f': {
        // Each call consumes its parameter, so the row must be taken before the column. Missing
        // ones become 1, and a bare "[H" goes to the top left.
        const int row = std::max(1, NextParameter(command));
        const int column = std::max(1, NextParameter(command));
        if (column <= kScreenColumns && row <= kScreenRows) {
          x_ = column;
          y_ = row;
        } else {
          Problem(start_, "row " + std::to_string(row) + ", column " + std::to_string(column) +
                              " is off the " + std::to_string(kScreenColumns) + "x" +
                              std::to_string(kScreenRows) + " screen: the move is skipped");
        }
        break;
      }
      case 'J':
        if (NextParameter(command) == 2) x_ = y_ = 1;
        break;
      case 'm':
        // Colours leave the cursor alone; the parameters are still read so that one with too many
        // digits is reported.
        while (NextParameter(command) != -1) {
        }
        break;
      case 's':
        saved_x_ = x_;
        saved_y_ = y_;
        break;
      case 'u':
        if (saved_y_ != -1) {
          x_ = saved_x_;
          y_ = saved_y_;
        }
        // A restore uses up the saved place, so a second 'u' without a new 's' leaves the cursor
        // where it is.
        saved_x_ = saved_y_ = -1;
        break;
      default: break;  // K clears to the line's end and leaves the cursor
    }
    pending_.clear();
  }

  // One character written to the console.
  void Write(char ch) {
    switch (ch) {
      case 7: return;
      case 8:
        // Backspace goes from column 1 to the end of the row above, and stays put at the top left.
        if (x_ > 1) {
          --x_;
        } else if (y_ > 1) {
          x_ = kScreenColumns;
          --y_;
        }
        return;
      case 9:
        // Tab stops are the multiples of 8: column 1 goes to 8, and 8 to 16. From column 72 on the
        // stop is 80, which wraps to column 1 of the next row.
        if (x_ < kScreenColumns) x_ = (x_ / 8 + 1) * 8;
        if (x_ == kScreenColumns) x_ = 1;
        if (x_ == 1) NewRow();
        return;
      case 10: return NewRow();
      case 11:
      case 12: x_ = y_ = 1; return;
      case 13: x_ = 1; return;
      default:
        // The wrap comes as soon as column 80 is filled, not with the next character, so writing
        // in the last cell of the bottom row scrolls the screen.
        if (++x_ > kScreenColumns) {
          x_ = 1;
          NewRow();
        }
    }
  }

  void NewRow() {
    if (++y_ <= kScreenRows) return;
    // The cursor stays on the last row after a scroll, and `scrolled_` keeps later scrolls out of
    // the list.
    y_ = kScreenRows;
    if (scrolled_) return;
    scrolled_ = true;
    Problem(Here(), "the screen scrolls here: it holds " + std::to_string(kScreenColumns) + "x" +
                        std::to_string(kScreenRows) + " characters, and its top row is lost");
  }

  std::vector<ScreenCodeProblem> problems_;
  // The open sequence from its escape byte on; empty means that none is open.
  std::string pending_;
  Place start_;
  int line_ = 1, column_ = 1;
  int x_ = 1, y_ = 1, saved_x_ = -1, saved_y_ = -1;
  bool scrolled_ = false;
};

}  // namespace

std::vector<ScreenCodeProblem> ScreenCodeProblems(std::string_view source) {
  return ScreenReader().Read(source);
}
