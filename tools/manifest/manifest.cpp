/*
 * Reads the text of an issue's manifest, lines of "key: value", into a Manifest, and gathers the
 * problems it meets so that one run can show many. ReadManifest takes the lines in order, Split
 * cuts each value into Fields that remember their column, and the field helpers check one Field
 * each, returning false when they refuse it. They share a Reader, whose line must be current
 * before a problem is added. After the last line come the rules on the whole: what is missing, how
 * many items each menu shows and, if nothing was wrong so far, the menu tree.
 */
#include "manifest.h"

#include <cstdio>

#include "host/cp437.h"
#include "host/parse_number.h"
#include "issue_text.h"
#include "menu/menu_actions.h"

namespace manifest {

namespace {

// The text is a copy, and the column travels with it, so a problem found after trimming still
// points at the right byte of the line.
struct Field {
  std::string text;
  int column = 0;  // 1-based byte column in the line
};

// The reader's state: where it is, and what it has found wrong.
struct Reader {
  // Both are references to what ReadManifest was given, so a Reader must not outlive that call.
  const std::string& file;
  std::vector<Diagnostic>& problems;
  // Counted from 1 while lines are read; 0 marks a problem of the whole file, such as a missing
  // key.
  int line = 0;
  // Indexed like the facts and fact_keys arrays of ReadManifest, so the three must keep the same
  // length and order.
  bool seen_facts[7] = {};
  void Problem(int column, const std::string& message) {
    problems.push_back({file, line, column, message});
  }
};

// Each space dropped in front moves `column` on by one: "  ab" at column 5 becomes "ab" at column
// 7. A carriage return is dropped at the end, so files with Windows line ends read the same; tabs
// stay. The result is a view into the caller's text.
std::string_view Trim(std::string_view s, int& column) {
  while (!s.empty() && s.front() == ' ') {
    s.remove_prefix(1);
    ++column;
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits a value at " | "; the last field keeps its leading spaces but for
// the one after the bar.
std::vector<Field> Split(std::string_view value, int column) {
  // For "group: AB | Long name" the value starts at column 7 with its space. "AB" gets column 8,
  // the bar at offset 4 moves the start to 7 + 4 + 1 = 12, and "Long name" gets 13 once its one
  // space is gone.
  std::vector<Field> fields;
  for (;;) {
    // A bar splits with or without spaces around it and cannot be escaped, so no field can hold
    // one.
    const size_t bar = value.find('|');
    if (bar == std::string_view::npos) {
      int c = column;
      std::string_view last = value;
      // Only a last field that follows a bar keeps its indentation: "7 |   text" ends in "  text",
      // two spaces kept. A value without a bar is trimmed on both sides.
      if (!fields.empty()) {
        if (!last.empty() && last.front() == ' ') {
          last.remove_prefix(1);
          ++c;
        }
        while (!last.empty() && (last.back() == ' ' || last.back() == '\r')) last.remove_suffix(1);
      } else {
        last = Trim(last, c);
      }
      // Even an empty value yields one field, which is why callers may use fields[0] and
      // fields.front() without a test.
      fields.push_back({std::string(last), c});
      return fields;
    }
    int c = column;
    const std::string_view part = Trim(value.substr(0, bar), c);
    fields.push_back({std::string(part), c});
    value.remove_prefix(bar + 1);
    column += int(bar) + 1;
  }
}

// A field as code page 437 of at most `limit` characters, and not empty
// unless `may_be_empty`.
bool Cp437Field(Reader& r, const Field& f, const char* what, size_t limit, std::string& out,
                bool may_be_empty = false) {
  std::string error;
  if (!host::Utf8ToCp437(f.text, out, error)) {
    r.Problem(f.column, std::string(what) + ": " + error);
    return false;
  }
  // The limit is measured after the conversion, where a character is one byte: an "é" counts once,
  // though it takes two bytes in the file.
  if (out.size() > limit) {
    r.Problem(f.column, std::string(what) + " is " + std::to_string(out.size()) +
                            " characters long (at most " + std::to_string(limit) + ")");
    return false;
  }
  if (out.empty() && !may_be_empty) {
    r.Problem(f.column, std::string(what) + " is empty");
    return false;
  }
  return true;
}

// A Cp437Field that the menu font draws: a menu's text or a name it shows.
bool FontField(Reader& r, const Field& f, const char* what, size_t limit, std::string& out) {
  // may_be_empty stays false here, so a field that passes has at least one character; ReadItem
  // depends on that when it takes the first.
  if (!Cp437Field(r, f, what, limit, out)) return false;
  for (const char ch : out) {
    // The cast matters because char may be signed, and the upper half of the code page would turn
    // negative. FontProblems gets the text as it stands in the file, not the converted one, and is
    // called once for the whole field.
    if (!FontDraws(uint8_t(ch))) {
      FontProblems(f.text, r.file, r.line, f.column, what, r.problems);
      return false;
    }
  }
  return true;
}

// A field of the song's credit: 1 to `limit` characters, none of them a
// control character (it goes into the archive's pages and the WAV's tags).
bool CreditField(Reader& r, const Field& f, const char* what, size_t limit, std::string& out) {
  // Set before the checks, so a refused text still fills the manifest and ReadManifest does not
  // also call that key missing. The text stays UTF-8, unlike that of Cp437Field.
  out = f.text;
  size_t characters = 0;
  for (size_t pos = 0; pos < f.text.size(); ++characters) {
    // NextCodePoint moves `pos` past the character, so its start is kept for the column, which
    // counts bytes while `characters` counts code points.
    const size_t at = pos;
    const char32_t c = host::NextCodePoint(f.text, pos);
    // The three ranges are the control characters below the space, DEL, and the second block from
    // 0x80 to 0x9F.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      r.Problem(f.column + int(at),
                std::string(what) + " holds " + host::CharacterName(c) + ", a control character");
      return false;
    }
  }
  if (characters == 0) {
    r.Problem(f.column, std::string(what) + " is empty");
    return false;
  }
  if (characters > limit) {
    r.Problem(f.column, std::string(what) + " is " + std::to_string(characters) +
                            " characters long (at most " + std::to_string(limit) + ")");
    return false;
  }
  return true;
}

bool NumberField(Reader& r, const Field& f, const char* what, int64_t min, int64_t max,
                 int64_t& value) {
  if (host::ParseNumber(f.text, min, max, value)) return true;
  r.Problem(f.column, std::string(what) + " \"" + f.text + "\" is not a number from " +
                          std::to_string(min) + " to " + std::to_string(max));
  return false;
}

bool FieldCount(Reader& r, const std::vector<Field>& fields, size_t min, size_t max,
                const char* form) {
  if (fields.size() >= min && fields.size() <= max) return true;
  r.Problem(fields.front().column, std::string("expected ") + form);
  return false;
}

// One form of an item's action as the manifest writes it. With takes_number the argument is read
// from the text, up to `max`; without it nothing may follow the name.
struct ActionName {
  const char* name;
  uint8_t action;
  uint8_t argument;   // the fixed argument, or
  bool takes_number;  // the number after the name
  int64_t max;
};
// "reviews" and "menu" share an action and differ by argument: 0 for the reviews, while a written
// menu number starts at 2. No name here begins another; ReadItem compares by prefix, so a new name
// that did would need care with its place.
constexpr ActionName kActionNames[] = {
    {"reviews", kActionSubmenu, 0, false, 0},
    {"menu", kActionSubmenu, 0, true, kLastStaticMenu},
    {"page", kActionPage, 0, true, 255},
    {"picture advert", kActionPictureAdvert, 1, false, 0},
    {"text screen", kActionTextScreen, 0, true, 255},
    {"toggle sound", kActionToggleSound, 1, false, 0},
    {"toggle balls", kActionToggleBalls, 1, false, 0},
    {"sort by group", kActionSort, 1, false, 0},
    {"sort by type", kActionSort, 2, false, 0},
    {"size table", kActionSizeTable, 0, false, 0},
    {"score table", kActionScoreTable, 0, false, 0},
};

void ReadItem(Reader& r, std::string_view where, const std::vector<Field>& fields, int key_column,
              Manifest& m) {
  // where: "M.S"
  const size_t dot = where.find('.');
  int64_t menu = 0, slot = 0;
  const Field menu_field{std::string(where.substr(0, dot)), key_column};
  if (dot == std::string_view::npos) {
    r.Problem(key_column, "an item is named \"item MENU.SLOT\"");
    return;
  }
  // For "item 2.3" the menu is at column 6 and the dot at offset 1, so the slot is at 6 + 1 + 1 =
  // 8.
  const Field slot_field{std::string(where.substr(dot + 1)), key_column + int(dot) + 1};
  // The tests stop at the first that fails, so a line reports at most one of them.
  if (!NumberField(r, menu_field, "the item's menu", 1, kLastStaticMenu, menu) ||
      !NumberField(r, slot_field, "the item's slot", 1, kMenuSlots, slot) ||
      !FieldCount(r, fields, 2, 2, "\"text | action\"")) {
    return;
  }
  ItemEntry item;
  item.menu = int(menu);
  item.slot = int(slot);
  item.line = r.line;
  // The first item of a slot is kept and the second dropped.
  for (const ItemEntry& other : m.items) {
    if (other.menu == item.menu && other.slot == item.slot) {
      r.Problem(key_column, "item " + std::string(where) + " is given twice");
      return;
    }
  }
  // From here on a broken item still holds its slot, so that its menu's
  // count is not reported as well.
  if (!FontField(r, fields[0], "an item's text", kMaxItemText, item.text)) {
    m.items.push_back(item);
    return;
  }
  // The item's key is the first character of its text, in code page 437: "Reviews" gives 'R'.
  item.key = uint8_t(item.text[0]);
  const std::string& action = fields[1].text;
  for (const ActionName& a : kActionNames) {
    const std::string_view name = a.name;
    if (action.compare(0, name.size(), name) != 0) continue;
    const std::string rest = action.substr(name.size());
    // An action with a number needs something after its name and the others must have nothing, so
    // "page" alone and "size tables" both end as unknown actions.
    if (a.takes_number != !rest.empty()) continue;
    item.action = a.action;
    item.argument = a.argument;
    if (a.takes_number) {
      int64_t n = 0;
      // The number starts one space after the name: for "page 12" at column 20 that is 20 + 4 + 1
      // = 25.
      const Field number{rest.substr(1), fields[1].column + int(name.size()) + 1};
      // The space is tested first, so "page12" gets the one message below and is not also reported
      // as a bad number. A menu starts at 2, so an item cannot name menu 1 as its target.
      if (rest[0] != ' ' ||
          !NumberField(r, number, a.name, a.action == kActionSubmenu ? 2 : 0, a.max, n)) {
        if (rest[0] != ' ') r.Problem(fields[1].column, "unknown action \"" + action + "\"");
        return;
      }
      item.argument = uint8_t(n);
      // Pages and text screens are also listed with the line and column of their number, so that a
      // later problem can point at it; menus are not.
      if (a.action != kActionSubmenu) {
        m.pages.push_back({int(n), r.line, number.column, a.action, item.menu, item.slot});
      }
    }
    if (name == "reviews" && (item.menu != 1 || item.slot != 1)) {
      r.Problem(fields[1].column, "\"reviews\" is the action of item 1.1 only");
      return;
    }
    m.items.push_back(item);
    return;
  }
  r.Problem(fields[1].column, "unknown action \"" + action + "\"");
}

}  // namespace

bool ReadManifest(const std::string& file, std::string_view text, Manifest& m,
                  std::vector<Diagnostic>& problems) {
  // The caller's list may already hold problems of other files, so success means that it did not
  // grow.
  const size_t problems_before = problems.size();
  Reader r{file, problems};
  m = Manifest{};
  // The order carries meaning: the checks below go by index, with 0 the magazine, 0 to 2 the texts
  // limited in their characters, 3 the month and 6 the signature. A new fact in between shifts
  // them all.
  std::string* facts[7] = {&m.magazine, &m.issue,      &m.month,    &m.month_iso,
                           &m.covers,   &m.next_issue, &m.signature};
  const char* fact_keys[7] = {"magazine", "issue",      "month",    "month iso",
                              "covers",   "next issue", "signature"};
  bool other_group = false, other_type = false;
  // The line of each "menu N items", where 0 means there was none. That keeps a written count of 0
  // apart from a count not given.
  int count_lines[kLastStaticMenu + 1] = {};
  // Entry 0 is kept for "other group", and likewise for "other type" below, so the ordinary ones
  // are numbered from 1 in the order of the file.
  m.groups.resize(1);
  m.types.resize(1);
  // A blank file gets this one problem instead of a list of everything it lacks.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    r.Problem(0,
              "is empty: a manifest lists the issue's facts, groups, types, menus and "
              "credits (`vok-kit new` writes one to start from)");
    return false;
  }
  for (size_t start = 0; start < text.size() || start == 0;) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Moved on before any `continue` below, so a skipped or refused line cannot be read again.
    start = end + 1;
    ++r.line;
    if (line.empty() || line == "\r" || line[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    // The first colon ends the key, so a value may hold more of them. The key is not trimmed:
    // "group :" is an unknown key.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      r.Problem(1, "expected \"key: value\"");
      continue;
    }
    const std::string key(line.substr(0, colon));
    // The colon's offset counts from 0 and columns from 1, so the value begins at offset + 2:
    // after "month:" that is column 7.
    const std::vector<Field> fields = Split(line.substr(colon + 1), int(colon) + 2);
    bool known = false;
    for (int f = 0; f < 7; ++f) {
      if (key != fact_keys[f]) continue;
      known = true;
      if (r.seen_facts[f]) r.Problem(1, "\"" + key + "\" is given twice");
      // Set even when the value is refused, so a broken fact is not reported as missing too.
      r.seen_facts[f] = true;
      if (fields.size() != 1 || fields[0].text.empty()) {
        r.Problem(fields[0].column, "\"" + key + "\" takes one text");
      }
      *facts[f] = fields[0].text;
      const std::string& v = fields[0].text;
      if (f == 0 && !v.empty()) {
        Cp437Field(r, fields[0], "the magazine's name", kMaxNameLength, m.magazine_cp437);
      }
      // The magazine, issue and month stand as they are in the desktop entry,
      // the package's XML, the Windows resources and the build's lists.
      if (const size_t bad = v.find_first_of("\"&<>\\;[]"); f <= 2 && bad != std::string::npos) {
        r.Problem(fields[0].column + int(bad),
                  "\"" + key + "\" may not hold '" + v[bad] + "' (none of \" & < > \\ ; [ ])");
      }
      if (f == 3 && !(v.size() == 7 && v[4] == '-' &&
                      v.find_first_not_of("0123456789-") == std::string::npos)) {
        r.Problem(fields[0].column, "\"month iso\" is written YYYY-MM");
      }
      // An empty signature passes this test, as it was already reported as taking one text.
      if (f == 6 &&
          (v.size() > size_t(kMaxSignatureLength) ||
           v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos)) {
        r.Problem(fields[0].column, "the signature is 1 to " + std::to_string(kMaxSignatureLength) +
                                        " capital letters or digits (the keyboard buffer's "
                                        "15 keys hold them between dots)");
      }
    }
    if (known) {
      // a fact
    } else if (key == "group" || key == "other group") {
      GroupEntry g;
      int64_t preset = 0;
      // The upper bound is the largest int32_t, so the cast below loses nothing. With only two
      // fields the preset stays 0.
      if (!FieldCount(r, fields, 2, 3, "\"short name | long name [| bytes carried over]\"") ||
          !FontField(r, fields[0], "a group's short name", kMaxNameLength, g.short_name) ||
          !FontField(r, fields[1], "a group's long name", kMaxNameLength, g.long_name) ||
          (fields.size() == 3 &&
           !NumberField(r, fields[2], "the bytes carried over", 0, 2147483647, preset))) {
        continue;
      }
      g.preset_bytes = int32_t(preset);
      if (key == "other group") {
        if (other_group) r.Problem(1, "\"other group\" is given twice");
        other_group = true;
        m.groups[0] = g;
      } else if (m.groups.size() > size_t(kMaxGroups)) {
        // The size includes entry 0, hence the test for greater: with a limit of 3, the fourth
        // ordinary group finds a size of 4 and is refused.
        r.Problem(1, "more than " + std::to_string(kMaxGroups) + " groups");
      } else {
        m.groups.push_back(g);
      }
    } else if (key == "type" || key == "other type") {
      std::string name;
      if (!FieldCount(r, fields, 1, 1, "one name") ||
          !FontField(r, fields[0], "a type's name", kMaxNameLength, name)) {
        continue;
      }
      if (key == "other type") {
        if (other_type) r.Problem(1, "\"other type\" is given twice");
        other_type = true;
        m.types[0] = name;
      } else if (m.types.size() > size_t(kMaxTypes)) {
        r.Problem(1, "more than " + std::to_string(kMaxTypes) + " types of game");
      } else {
        m.types.push_back(name);
      }
    } else if (key == "staff" || key == "board") {
      if (!FieldCount(r, fields, 2, 2, key == "staff" ? "\"handle | role\"" : "\"name | facts\"")) {
        continue;
      }
      (key == "staff" ? m.staff : m.boards).push_back({fields[0].text, fields[1].text});
    } else if (key == "advert line" || key == "advert motto") {
      if (!FieldCount(r, fields, 1, 1, "one text")) continue;
      if (key == "advert line") {
        m.advert_lines.push_back(fields[0].text);
      } else {
        if (!m.advert_motto.empty()) r.Problem(1, "\"advert motto\" is given twice");
        m.advert_motto = fields[0].text;
      }
    } else if (key.compare(0, 5, "item ") == 0) {
      ReadItem(r, std::string_view(key).substr(5), fields, 6, m);
    } else if (key.compare(0, 5, "menu ") == 0 && key.size() > 11 &&
               key.compare(key.size() - 6, 6, " items") == 0) {
      // The length test above ensures something stands between "menu " and " items"; in "menu
      // items" both would share one space and the length here would wrap around. "menu 2 items"
      // has 12 characters, so one is taken, at column 6.
      int64_t menu = 0, count = 0;
      if (NumberField(r, {key.substr(5, key.size() - 11), 6}, "the menu", 1, kLastStaticMenu,
                      menu) &&
          FieldCount(r, fields, 1, 1, "one count") &&
          NumberField(r, fields[0], "the count of items", 0, kMenuSlots, count)) {
        m.item_counts[menu] = int(count);
        count_lines[menu] = r.line;
      }
    } else if (key == "ball letters") {
      if (!m.ball_letters.empty()) r.Problem(1, "\"ball letters\" is given twice");
      if (FieldCount(r, fields, 1, 1, "one to three letters") &&
          (fields[0].text.empty() || fields[0].text.size() > 3)) {
        r.Problem(fields[0].column, "\"ball letters\" are 1 to 3 letters or digits, one a ball");
      }
      m.ball_letters = fields[0].text;
    } else if (key == "song title" || key == "song author" || key == "song licence") {
      std::string& value = key == "song title"    ? m.song_title
                           : key == "song author" ? m.song_author
                                                  : m.song_licence;
      if (!value.empty()) r.Problem(1, "\"" + key + "\" is given twice");
      if (FieldCount(r, fields, 1, 1, "one text")) {
        // Cutting "song " off the key leaves "title", "author" or "licence" for the message.
        const std::string what = "the song's " + key.substr(5);
        CreditField(r, fields[0], what.c_str(),
                    key == "song licence" ? kMaxSongLicence : kMaxSongText, value);
      }
    } else if (key == "unlisted page") {
      int64_t code = 0;
      if (FieldCount(r, fields, 1, 1, "one page code") &&
          NumberField(r, fields[0], "the page code", 71, 255, code)) {
        m.unlisted_pages.push_back(int(code));
      }
    } else if (key == "credits") {
      CreditLine c;
      int64_t colour = 0;
      // The text may be empty, which makes a blank line in the credits.
      if (!FieldCount(r, fields, 2, 2, "\"colour | text\"") ||
          !NumberField(r, fields[0], "the colour", 0, 15, colour) ||
          !Cp437Field(r, fields[1], "credits text", kMaxCreditText, c.text, true)) {
        continue;
      }
      c.colour = int(colour);
      // Credits have no reserved entry 0, so the limit is tested for equality, unlike that of the
      // groups.
      if (m.credits.size() == size_t(kMaxCreditLines)) {
        r.Problem(1, "more than " + std::to_string(kMaxCreditLines) + " lines of credits");
      } else {
        m.credits.push_back(c);
      }
    } else {
      r.Problem(1, "unknown key \"" + key + "\"");
    }
    if (end == text.size()) break;
  }

  r.line = 0;
  for (int f = 0; f < 7; ++f) {
    if (!r.seen_facts[f]) r.Problem(0, "\"" + std::string(fact_keys[f]) + "\" is missing");
  }
  if (!other_group) r.Problem(0, "\"other group\" is missing");
  if (!other_type) r.Problem(0, "\"other type\" is missing");
  if (m.groups.size() < 2) r.Problem(0, "there is no group (at least 1)");
  if (m.types.size() < 2) r.Problem(0, "there is no type of game (at least 1)");
  if (m.staff.empty()) r.Problem(0, "there is no \"staff\" line (at least 1)");
  if (m.boards.empty()) r.Problem(0, "there is no \"board\" line (at least 1)");
  if (m.credits.empty()) r.Problem(0, "there is no \"credits\" line (at least 1)");
  if (m.song_title.empty()) {
    r.Problem(0, "\"song title\" is missing: the song's title as the archive credits it");
  }
  if (m.song_author.empty()) {
    r.Problem(0, "\"song author\" is missing: who made the song, as the archive credits it");
  }
  bool own_song = false;
  // The author must match a staff handle byte for byte: "NOVA" and "Nova" are two people here, and
  // the second would need a licence.
  for (const Pair& member : m.staff) own_song = own_song || member.first == m.song_author;
  if (!m.song_author.empty() && !own_song && m.song_licence.empty()) {
    r.Problem(0, "\"song licence\" is missing: " + m.song_author +
                     " is not on the staff, so the song is borrowed; say under which licence "
                     "(\"song licence: CC BY 4.0\")");
  }
  // A menu shows its slots 1..count: by default up to its last item, and
  // each of them must hold one.
  for (int menu = 1; menu <= kLastStaticMenu; ++menu) {
    // The default is the highest slot used, not the number of items: with slots 1, 2 and 4 the
    // count is 4, and slot 3 is reported as missing.
    int last = 0;
    for (const ItemEntry& item : m.items) {
      if (item.menu == menu && item.slot > last) last = item.slot;
    }
    if (count_lines[menu] == 0) m.item_counts[menu] = last;
    for (int slot = 1; slot <= m.item_counts[menu]; ++slot) {
      bool found = false;
      for (const ItemEntry& item : m.items)
        found = found || (item.menu == menu && item.slot == slot);
      if (!found) {
        // Points at the line that gave the count, or at the whole file (0) when the count was
        // worked out from the items.
        r.line = count_lines[menu];
        r.Problem(0, "menu " + std::to_string(menu) + " shows " +
                         std::to_string(m.item_counts[menu]) + " items, but item " +
                         std::to_string(menu) + "." + std::to_string(slot) + " is missing");
      }
    }
  }
  bool reviews = false;
  for (const ItemEntry& item : m.items) reviews = reviews || (item.menu == 1 && item.slot == 1);
  // A menu 1 with no items, or with a written count of 0, has no slots for the loop above to test,
  // so it is caught here.
  if (!reviews || m.item_counts[1] < 1) {
    r.line = 0;
    r.Problem(0, "item 1.1 (the reviews) is missing");
  }
  // The tree's rules only over items that were all read.
  if (problems.size() == problems_before) CheckMenuTree(file, m, problems);
  // Compared again because CheckMenuTree may have added problems.
  return problems.size() == problems_before;
}

}  // namespace manifest
