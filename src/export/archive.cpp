/*
 * Turns one recorded walk through the magazine, with its rendered music, into a static web archive
 * written as a folder or a zip. RunExport checks the target, runs the program in a temporary
 * working folder, renders the module the walk brought back, and hands both results to Archive.
 * Archive settles every file name and link first, then each Write method adds its pages, images
 * and texts to one shared list of entries. The manifest and the checksums are computed from that
 * list last, so they cover what the others added. The first failure stops the export with a reason
 * in error.
 */
#include <algorithm>
#include <cstdio>
#include <map>

#include "content/page_viewer.h"
#include "embedded/files.h"
#include "export/export.h"
#include "export/html.h"
#include "export/music.h"
#include "export/names.h"
#include "export/sha256.h"
#include "export/store.h"
#include "export/walk.h"
#include "export/zip.h"
#include "host/cp437.h"
#include "host/png.h"
#include "issue_data.h"
#include "vga/intro.h"
#include "vok_version.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

// What a file of the archive belongs to, for the manifest.
struct Owner {
  // kNone is the default and puts neither a page nor a menu number in the manifest.
  enum class Kind : uint8_t { kNone, kPage, kMenu };
  Kind kind = Kind::kNone;
  int number = 0;
};

// One finished file, held in memory until Build hands it over. Two entries with the same path are
// not merged, so the names must already differ when they are added.
struct Entry {
  std::string path;  // relative to the archive, with "/"
  std::string bytes;
  std::string title;
  Owner owner;
};

// Each kind of file by its extension: its MIME type in the manifest.
struct FileType {
  // Compared with the end of the path, so a whole file name such as the last row's works as well
  // as an extension.
  std::string_view extension;
  std::string_view mime;
};
constexpr FileType kFileTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".ans", "text/plain; charset=IBM437"},
    {".png", "image/png"},
    {".json", "application/json"},
    {".wav", "audio/wav"},
    {".mod", "audio/x-mod"},
    {".ttf", "font/ttf"},
    {"SHA256SUMS", "text/plain; charset=us-ascii"},
};

// The first row whose text ends the path wins. "text/page.txt" passes over .html and .css and
// stops at .txt; a path that fits no row gets the general type for bytes.
std::string_view MimeType(std::string_view path) {
  for (const FileType& type : kFileTypes) {
    if (path.ends_with(type.extension)) return type.mime;
  }
  return "application/octet-stream";
}

// Returns the text as a quoted JSON string. Bytes from 0x80 up pass through unchanged, so text
// from the magazine must go through Utf8 before it comes here.
std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A quote or a backslash gets a backslash before it, so a"b becomes "a\"b".
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (uint8_t(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", unsigned(uint8_t(c)));
      out += code;
    } else if (c == '<') {
      out += "\\u003c";  // never "</script>" inside the page's JSON-LD
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Utf8(std::string_view pc_text) {
  return host::Cp437ToUtf8(pc_text);
}

// The format must take exactly one int. The result is cut to 15 characters, which the short number
// formats used here do not reach.
std::string Number(const char* format, int n) {
  char text[16];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// A page's lines as the extract writes them, in UTF-8, one "\n" a line.
std::string PageText(const PageShot& page) {
  std::string text;
  // The escapes are removed while the line is still in the PC's code page, and only the remaining
  // text is converted.
  for (const std::string& line : page.lines) text += Utf8(RemoveEscapes(line)) + "\n";
  return text;
}

// "VOK Issue #6".
std::string IssueName() {
  return std::string(kMagazine) + " " + std::string(kIssue);
}

// The staff member whose role begins with role.
std::string_view StaffFor(std::string_view role) {
  // The first match in table order wins, and an empty view comes back when no role begins that
  // way. The match is case-sensitive.
  for (const StaffMember& member : kStaff) {
    if (member.role.starts_with(role)) return member.handle;
  }
  return {};
}

// The board whose name a title holds, or null.
const Board* BoardIn(std::string_view title) {
  // The board's name may stand anywhere in the title, and the first board in table order that fits
  // is taken.
  for (const Board& board : kBoards) {
    if (title.find(board.name) != std::string_view::npos) return &board;
  }
  return nullptr;
}

// The SAUCE record (ACiD's standard for ANSI files) after the screen's
// bytes: title, author, group, date, and the screen's 80 by 25 cells in the
// VGA's 9-pixel font at its 4:3 aspect.
std::string WithSauce(const std::string& ansi, std::string_view title, std::string_view author) {
  // Text fields of the record have a fixed width: longer text is cut, shorter text is filled with
  // spaces. A 3-letter title in the 35-byte field is followed by 32 spaces.
  const auto field = [](std::string_view text, size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
  };
  // Low byte first, as the record stores its numbers: 80 becomes the bytes 0x50 0x00.
  const auto put16 = [](std::string& out, uint32_t v) {
    out += char(uint8_t(v));
    out += char(uint8_t(v >> 8));
  };
  std::string body = ansi;
  // The end-of-text byte must stand between the screen and the record, so that DOS's TYPE stops
  // before the record. A screen that already ends with one does not get a second.
  if (body.empty() || body.back() != '\x1a') body += '\x1a';  // the end of the text for DOS
  // The record must be exactly 128 bytes, since readers look for it at that distance from the end
  // of the file. The sum here is 7 for the mark, 75 for three fields, 8 for the date, 4 for the
  // size, 2 for the types, 8 for four numbers, 2 for the comment count and flags, and 22 for the
  // font.
  std::string sauce = "SAUCE00" + field(title, 35) + field(author, 20) + field(kMagazine, 20);
  // The record wants eight digits, year, month and day. The issue's date has only a year and a
  // month, so YYYY-MM becomes YYYYMM with the day set to 01.
  sauce += std::string(kMonthIso.substr(0, 4)) + std::string(kMonthIso.substr(5, 2)) + "01";
  // The size is one 32-bit number written as two halves, low half first: 70000 is 0x11170, so
  // 0x1170 and then 1. It is the size of the screen's source, without an end-of-text byte added
  // above.
  put16(sauce, uint32_t(ansi.size()) & 0xFFFF);
  put16(sauce, uint32_t(ansi.size()) >> 16);
  sauce += char(1);  // character data
  sauce += char(1);  // ANSi
  put16(sauce, 80);  // columns
  put16(sauce, 25);  // rows
  put16(sauce, 0);
  put16(sauce, 0);
  sauce += char(0);                // no comment lines
  // The shifts bind before the "or": 2 << 1 is 4 and 1 << 3 is 8, which makes a flag byte of 12.
  sauce += char(2 << 1 | 1 << 3);  // 9-pixel letter spacing, legacy aspect ratio
  std::string font = "IBM VGA";    // the font, padded with zeros
  // Unlike the text fields, this one is padded with zeros: 7 letters and 15 zeros. It also brings
  // the record to its full length.
  font.resize(22, '\0');
  return body + sauce + font;
}

// The song's name: the module's first 20 bytes, padded with zeros.
std::string SongName(const std::string& module) {
  std::string song = Utf8(module.substr(0, std::min<size_t>(20, module.size())));
  // Everything from the first zero on goes, then the spaces at the end. A name made only of spaces
  // comes out empty, and the music page then leaves the song and its author out.
  song.erase(std::find(song.begin(), song.end(), '\0'), song.end());
  while (!song.empty() && song.back() == ' ') song.pop_back();
  return song;
}

// The rows of image with any pixel that is not black, and its brightest
// component: what tells the intro's frames apart.
int LitRows(const host::Image& image) {
  int rows = 0;
  for (int y = 0; y < image.height; ++y) {
    // Three bytes a pixel and rows without gaps between them: row y begins at y * width * 3. The
    // wide type keeps the product from being worked out in int.
    const auto row = image.rgb.begin() + ptrdiff_t(y) * image.width * 3;
    rows += std::any_of(row, row + image.width * 3, [](uint8_t c) { return c != 0; });
  }
  return rows;
}
// Whether any pixel left of column is not black.
bool LitLeftOf(const host::Image& image, int column) {
  // column is in pixels while x counts colour components, so column 10 covers the bytes 0 to 29 of
  // each row. A column beyond the image is held to the image's width.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < column * 3 && x < image.width * 3; ++x) {
      if (image.rgb[(size_t(y) * image.width) * 3 + x] != 0) return true;
    }
  }
  return false;
}
int Brightest(const host::Image& image) {
  // An image without pixels counts as black, since max_element on an empty range gives an end that
  // must not be read.
  return image.rgb.empty() ? 0 : *std::max_element(image.rgb.begin(), image.rgb.end());
}

// Builds the files in memory and writes nothing to disk. It keeps references to the walk and the
// music, and pointers to the walk's pages, so both must outlive it and the list of pages must not
// change meanwhile.
class Archive {
 public:
  Archive(const Walk& walk, const Music& music) : walk_(walk), music_(music) { Name(); }

  // Every file of the archive, by path; false with the reason when a
  // picture could not be made.
  bool Build(std::vector<ArchiveFile>& files, std::string& error) {
    // Since the constructor has already fixed all names and links, the Write calls do not depend
    // on one another's order. The entries are sorted by path afterwards.
    Add(kStyleSheetName, StyleSheet(), "The style sheet");
    Add(kWebFontName, std::string(reinterpret_cast<const char*>(kWebFont), kWebFont_size),
        "The text-mode font (Px IBM VGA8 by VileR, int10h.org, CC BY-SA 4.0)");
    for (size_t m = 0; m < walk_.menus.size(); ++m) WriteMenu(m);
    for (size_t p = 0; p < walk_.pages.size(); ++p) WritePage(p);
    for (const TextShot& screen : walk_.screens) WriteScreen(screen);
    for (const AdvertShot& advert : walk_.adverts) WriteAdvert(advert);
    WriteStartUp();
    WriteIntro();
    WriteWholeIssue();
    WriteCredits();
    WriteAbout();
    WriteMusic();
    // The picture errors are looked at once, after all pages are made. On failure files is left as
    // the caller passed it.
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    // Sorted before the manifest is made, because Manifest lists the entries in the order it finds
    // them.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    // The argument is computed before Add puts the entry in the list, so the manifest does not
    // list itself. The same holds for the sums on the next line, which do include the manifest
    // because it is in the list by then.
    Add("manifest.json", Manifest(), "The list of files");
    Add("SHA256SUMS", Sums(), "The files' SHA-256 sums");
    // The two files just added stand at the end of the list, so a second sort brings them to their
    // places.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    // The contents are moved out, not copied, which leaves the entries without their bytes. An
    // Archive can therefore be built only once.
    for (Entry& e : entries_) files.push_back({e.path, std::move(e.bytes)});
    return true;
  }

 private:
  // html is the page's full file name, the target of links. stem is what the image and text files
  // that go with the page are named after.
  struct Names {
    std::string html, stem;
  };

  void Add(std::string path, std::string bytes, std::string title, Owner owner = {}) {
    entries_.push_back({std::move(path), std::move(bytes), std::move(title), owner});
  }

  void Png(std::string path, const host::Image& image, std::string title, Owner owner = {}) {
    std::string bytes, why;
    // The encoder stands first in the condition so that it runs for every picture. Only the first
    // failure is kept as the reason; later ones do not replace it. The entry is added even then,
    // which does no harm because Build gives up before it hands anything over.
    if (!host::EncodePng(image, bytes, why) && error_.empty()) {
      error_ = "cannot make " + path + ": " + why;
    }
    Add(std::move(path), std::move(bytes), std::move(title), owner);
  }

  // manifest.json: every file but itself and SHA256SUMS, by path.
  std::string Manifest() const {
    // The seconds go in as a bare JSON number with three decimals, so they are formatted here and
    // not passed through Json.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", music_.seconds);
    std::string json =
        "{\n  \"magazine\": " + Json(kMagazine) +
        ",\n  \"issue\": " + Json(std::string(kIssue) + ", " + std::string(kMonth)) +
        ",\n  \"date\": " + Json(kMonthIso) + ",\n  \"generator\": " + Json(Generator()) +
        ",\n  \"version\": " + Json(kVokVersionString) + ",\n  \"commit\": " + Json(kVokCommit) +
        ",\n  \"music\": {\"path\": \"music/vok.wav\", \"sound_filter\": " +
        Json(host::ModelOf(music_.filter).name) + ", \"seconds\": " + seconds +
        ", \"ends\": " + Json(music_.looped ? "where the song loops, faded" : "with the song") +
        "},\n  \"files\": [\n";
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      json += "    {\"path\": " + Json(e.path);
      // An entry has one owner at most, so at most one of the two keys appears. Files shared by
      // the whole archive have neither.
      if (e.owner.kind == Owner::Kind::kPage)
        json += ", \"page\": " + std::to_string(e.owner.number);
      if (e.owner.kind == Owner::Kind::kMenu)
        json += ", \"menu\": " + std::to_string(e.owner.number);
      // Size and sum are taken from the bytes in memory, so this must run before Build moves them
      // out. The last entry gets no comma, which JSON does not allow before the closing bracket.
      json += ", \"title\": " + Json(e.title) + ", \"size\": " + std::to_string(e.bytes.size()) +
              ", \"sha256\": \"" + Sha256Hex(e.bytes) + "\", \"type\": " + Json(MimeType(e.path)) +
              "}" + (i + 1 < entries_.size() ? ",\n" : "\n");
    }
    return json + "  ]\n}\n";
  }

  // SHA256SUMS as sha256sum writes it: every file but itself.
  std::string Sums() const {
    std::string sums;
    // The two spaces between sum and path are part of the format that sha256sum -c reads back.
    for (const Entry& e : entries_) sums += Sha256Hex(e.bytes) + "  " + e.path + "\n";
    return sums;
  }

  // Every file name first, so that every link is known before any page.
  void Name() {
    // Fills the tables that all links are made from. menus_, menu_names_ and parents_ run in step
    // with walk_.menus, so one position serves for all four.
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      const MenuShot& menu = walk_.menus[m];
      const std::string stem = "menu-" + Number("%02d", menu.number) + "-" + Slug(Utf8(menu.title));
      // The name is taken without an extension because the menu's picture uses it too, and both
      // must be unique.
      const std::string unique = book_.Take(stem, "");
      // The first menu is the archive's front page and must be called index.html. Its picture
      // still carries the menu's own stem.
      menus_.push_back({m == 0 ? "index.html" : unique + ".html", unique});
    }
    for (const PageShot& page : walk_.pages) {
      const std::string stem = Number("%03d", page.code) + "-" + Slug(Utf8(page.title));
      // Pages are looked up by their code later, so each code must stand for one page: a second
      // page with the same code would replace the first in the table. The code is padded to three
      // digits, 7 to 007, so that file names sort in number order.
      pages_[page.code] = {book_.Take("page-" + stem, ".html"), stem};
    }
    for (const TextShot& screen : walk_.screens) {
      const std::string stem = Number("%03d", screen.code) + "-" + Slug(Utf8(screen.title));
      screens_[screen.code] = {book_.Take("screen-" + stem, ".html"), stem};
    }
    for (const AdvertShot& advert : walk_.adverts) {
      const std::string stem = Number("%d", advert.argument) + "-" + Slug(Utf8(advert.title));
      // Adverts are keyed by the argument their menu row passes, not by a page code.
      adverts_[advert.argument] = {book_.Take("advert-" + stem, ".html"), stem};
    }
    // A menu's name in links: its title, and where two menus share one,
    // the sort it was shown in.
    std::map<int, std::string> sorts;
    for (const MenuShot& menu : walk_.menus) {
      // A row that re-sorts the top menu carries the sort mode as its index, and its text is the
      // only name that mode has. Where several rows set the same mode, the last one seen names it.
      for (const MenuRow& row : menu.rows) {
        if (row.target.kind == Target::Kind::kTopAfterSort)
          sorts[row.target.index] = Utf8(RowTitle(row.text));
      }
    }
    for (const MenuShot& menu : walk_.menus) {
      std::string name = Utf8(menu.title);
      const auto same = [&](const MenuShot& other) { return other.title == menu.title; };
      // The count includes the menu itself, so more than 1 means that another menu has this title.
      // Two menus titled "Games", reached with different sorts, become "Games (by name)" and
      // "Games (by date)" if the rows read so; a title used once stays as it is.
      if (std::count_if(walk_.menus.begin(), walk_.menus.end(), same) > 1 &&
          sorts.count(menu.sort_mode)) {
        name += " (" + sorts[menu.sort_mode] + ")";
      }
      menu_names_.push_back(name);
    }
    // Each menu's parent: the first menu with a row that leads to it.
    parents_.assign(walk_.menus.size(), -1);
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      if (walk_.menus[m].depth == 0) continue;
      // The index in a menu target is the position in walk_.menus, not the menu number shown to
      // the reader.
      parents_[m] = FirstMenuTo(Target::Kind::kMenu, int(m));
    }
    // Splits the pages into the two sequences the previous and next links run through, each in the
    // order of the walk. The pointers go to the walk's own pages, which WritePage relies on to
    // find its place.
    for (const PageShot& page : walk_.pages)
      (page.is_review ? reviews_ : articles_).push_back(&page);
  }

  // Rows are searched menu by menu in the order of the walk, so a target listed in several menus
  // belongs to the earliest. Returns -1 when no row leads there.
  int FirstMenuTo(Target::Kind kind, int index) const {
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      for (const MenuRow& row : walk_.menus[m].rows) {
        if (row.target.kind == kind && row.target.index == index) return int(m);
      }
    }
    return -1;
  }

  // The menus from the top down to menu m, as links.
  std::vector<Link> TrailTo(int m) const {
    std::vector<Link> trail;
    // Climbs from m to the top and puts each menu in front of the ones found before: with parents
    // -1, 0, 1, menu 2 gives the trail 0, 1, 2. The size limit ends the climb if menus lead to
    // each other in a ring, where -1 would never come. An m of -1 gives an empty trail.
    for (int at = m; at >= 0 && trail.size() < walk_.menus.size(); at = parents_[at]) {
      trail.insert(trail.begin(), {menu_names_[at], menus_[at].html});
    }
    return trail;
  }

  // The file a menu row leads to. An empty string means that the archive has no page for it, and
  // MenuBody then writes the row as plain text.
  std::string Href(const Target& target) const {
    const auto find = [](const std::map<int, Names>& names, int key) {
      // Uses find and not the index operator, which cannot be used on a const map and would add an
      // empty entry for an unknown key.
      const auto it = names.find(key);
      return it == names.end() ? std::string() : it->second.html;
    };
    switch (target.kind) {
      case Target::Kind::kMenu:
        return target.index < int(menus_.size()) ? menus_[target.index].html : "";
      case Target::Kind::kPage:
        return find(pages_, target.index);
      case Target::Kind::kTextScreen:
        return find(screens_, target.index);
      case Target::Kind::kAdvert:
        return find(adverts_, target.index);
      case Target::Kind::kTopAfterSort:
        // Choosing a sort leads back to the top menu in its new order, so the link goes to the
        // first top-level menu that was recorded in that sort mode.
        for (size_t m = 0; m < walk_.menus.size(); ++m) {
          if (walk_.menus[m].depth == 0 && walk_.menus[m].sort_mode == target.index) {
            return menus_[m].html;
          }
        }
        return "";
      default:
        return "";
    }
  }

  // The menus with a row that leads to target, as links.
  std::string ReachedFrom(Target::Kind kind, int index) const {
    std::string links;
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      for (const MenuRow& row : walk_.menus[m].rows) {
        if (row.target.kind == kind && row.target.index == index) {
          links += std::string(links.empty() ? "" : ", ") + "<a href=\"" + menus_[m].html + "\">" +
                   Escape(menu_names_[m]) + "</a>";
          // A menu is named once however many of its rows lead to the target.
          break;
        }
      }
    }
    return links.empty() ? "" : "<p>Reached from: " + links + ".</p>\n";
  }

  // The head of a page reached from the menus: its place below them.
  PageInfo InfoFor(std::string title, Target::Kind kind, int index) const {
    PageInfo info;
    info.title = std::move(title);
    // The trail follows a single path, through the first menu that lists the page. ReachedFrom
    // names the others in the page's body.
    const int m = FirstMenuTo(kind, index);
    if (m >= 0) info.trail = TrailTo(m);
    return info;
  }

  // Makes the list of rows and the picture's description in the same pass, so that both hold the
  // same rows in the same order. Rows that are blank without their escapes are left out of both.
  std::string MenuBody(size_t m) const {
    const MenuShot& menu = walk_.menus[m];
    std::string alt = "The menu screen of " + Utf8(menu.title) + ", its rows over the backdrop:";
    std::string list = "<ul>\n";
    for (const MenuRow& row : menu.rows) {
      const std::string text = RemoveEscapes(row.text);
      if (text.empty()) continue;
      alt += " " + Utf8(text) + ";";
      const std::string href = Href(row.target);
      // Tested before the empty link, because Href has no page for a switch either and the reader
      // would lose the note that says what the row is.
      if (row.target.kind == Target::Kind::kSwitch) {
        list += "<li>" + EscapePc(text) + " (a switch of the running magazine)</li>\n";
      } else if (href.empty()) {
        list += "<li>" + EscapePc(text) + "</li>\n";
      } else {
        list += "<li><a href=\"" + href + "\">" + EscapePc(text) + "</a></li>\n";
      }
    }
    list += "</ul>\n";
    std::string statistics;
    for (const std::string& line : menu.statistics) {
      const std::string text = RemoveEscapes(line);
      alt += " " + Utf8(text) + ";";
      statistics += "<li>" + EscapePc(text) + "</li>\n";
    }
    if (!statistics.empty()) {
      list += "<h2>Statistics</h2>\n<ul>\n" + statistics + "</ul>\n";
    }
    // Replaces the last ";" with a full stop. If the menu had no text at all, the ":" of the
    // opening words is replaced instead.
    alt.back() = '.';
    const std::string image = "images/" + menus_[m].stem + ".png";
    return ReachedFrom(Target::Kind::kMenu, int(m)) + list +
           Figure(image, alt, "Menu " + std::to_string(menu.number) + " as the reader sees it.");
  }

  void WriteMenu(size_t m) {
    const MenuShot& menu = walk_.menus[m];
    const Owner owner{Owner::Kind::kMenu, menu.number};
    PageInfo info;
    info.title = menu_names_[m];
    // The trail ends at the parent, since the page itself is the menu. A top menu has none.
    if (parents_[m] >= 0) info.trail = TrailTo(parents_[m]);
    info.description = "Menu " + std::to_string(menu.number) + " of " + std::string(kMagazine) +
                       " " + std::string(kIssue) + " (" + std::string(kMonth) +
                       "), a PC games magazine on disk: its rows and a screenshot.";
    if (m == 0) {
      info.description = IssueName() + ", " + std::string(kMonth) +
                         ": a PC games magazine on disk (" + std::string(kCovers) +
                         "), kept as a static archive.";
      info.heading = Escape(kMagazine);
    }
    // The picture is stored under the same stem MenuBody builds its image path from; the two must
    // stay alike or the figure points at nothing.
    Png("images/" + menus_[m].stem + ".png", menu.shot, info.title, owner);
    std::string html = PageStart(info);
    if (m == 0) {
      html += "<p>" + Escape(kIssue) + ", <time datetime=\"" + std::string(kMonthIso) + "\">" +
              Escape(kMonth) + "</time>: " + Escape(kCovers) +
              ". The issue as its reader met it, every menu, page and screen.</p>\n"
              "<h2>Top menu</h2>\n";
    }
    html += MenuBody(m);
    // Only the front page carries the full contents, which makes every page reachable from it,
    // even one that no menu row leads to.
    if (m == 0) html += Contents();
    Add(menus_[m].html, html + PageEnd(), info.title, owner);
  }

  std::string Contents() const {
    std::string html = "<h2>Everything in the archive</h2>\n<h3>Menus</h3>\n<ul>\n";
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      html += "<li><a href=\"" + menus_[m].html + "\">" + Escape(menu_names_[m]) + "</a> (menu " +
              std::to_string(walk_.menus[m].number) + ")</li>\n";
    }
    html += "</ul>\n<h3>Pages</h3>\n<ul>\n";
    // The table is ordered by code, so the pages come in number order here and not in the order of
    // the walk. The inner loop fetches the page's title and kind, which the table does not hold.
    for (const auto& [code, names] : pages_) {
      for (const PageShot& page : walk_.pages) {
        if (page.code == code) {
          html += "<li><a href=\"" + names.html + "\">" + EscapePc(page.title) + "</a> (" +
                  (page.is_review ? "review, " : "") + "page " + std::to_string(code) + ")</li>\n";
        }
      }
    }
    for (const TextShot& screen : walk_.screens) {
      html += "<li><a href=\"" + screens_.at(screen.code).html + "\">" + EscapePc(screen.title) +
              "</a> (text-mode screen, page " + std::to_string(screen.code) + ")</li>\n";
    }
    for (const AdvertShot& advert : walk_.adverts) {
      html += "<li><a href=\"" + adverts_.at(advert.argument).html + "\">" +
              EscapePc(advert.title) + "</a> (picture advert)</li>\n";
    }
    return html +
           "</ul>\n<h3>Around the issue</h3>\n<ul>\n"
           "<li><a href=\"start-up.html\">The start-up dialogue</a></li>\n"
           "<li><a href=\"intro.html\">The intro</a>, frame by frame</li>\n"
           "<li><a href=\"issue.html\">Every review and article on one page</a></li>\n"
           "<li><a href=\"credits.html\">Closing credits</a></li>\n"
           "<li><a href=\"about.html\">About this issue and this archive</a></li>\n"
           "<li><a href=\"music.html\">Music</a></li>\n"
           "<li><a href=\"manifest.json\">Manifest</a> (every file with its size, type and "
           "SHA-256) and <a href=\"SHA256SUMS\">SHA256SUMS</a> (for <code>sha256sum -c</code>)"
           "</li>\n</ul>\n";
  }

  // which runs from 0 to 3 and is not checked. Both users loop over exactly these four, so a fifth
  // score needs their loop limits changed as well.
  const std::pair<const char*, uint8_t> Score(const PageShot& page, int which) const {
    const std::pair<const char*, uint8_t> scores[] = {{"Playability", page.review.playability},
                                                      {"Graphics", page.review.graphics},
                                                      {"Originality", page.review.originality},
                                                      {"Sound", page.review.sound_score}};
    return scores[which];
  }

  // A page's text part, the same on its own page and on the whole issue's:
  // the scores of a review and the lines.
  std::string PageContent(const PageShot& page) const {
    std::string html;
    if (page.is_review) {
      html += "<table>\n<caption>Scores</caption>\n";
      for (int i = 0; i < 4; ++i) {
        // value is an 8-bit number; to_string takes it as an int and writes digits, where adding
        // it to the string directly would append a single character.
        const auto [name, value] = Score(page, i);
        html += "<tr><th scope=\"row\">" + std::string(name) + "</th><td>" + std::to_string(value) +
                " / 10</td><td class=\"bar\">" + ScoreBar(value) + "</td></tr>\n";
      }
      html += "</table>\n";
    }
    return html + PageLines(page);
  }

  // schema.org's Review of a review page, with its four scores as Ratings.
  std::string ReviewData(const PageShot& page) const {
    // The result goes into the page as a script block. Every text passes through Json, which also
    // hides any "<" so that a title cannot end the block early.
    std::string ratings;
    for (int i = 0; i < 4; ++i) {
      const auto [name, value] = Score(page, i);
      // The comma goes before each rating but the first, so none is left over at the end.
      ratings += std::string(i ? ",\n    " : "") +
                 "{\"@type\": \"Rating\", \"reviewAspect\": " + Json(name) +
                 ", \"ratingValue\": " + std::to_string(value) +
                 ", \"worstRating\": 1, \"bestRating\": 10}";
    }
    return "{\"@context\": \"https://schema.org\", \"@type\": \"Review\",\n  \"name\": " +
           Json(Utf8(page.title)) +
           ",\n  \"itemReviewed\": {\"@type\": \"VideoGame\", \"name\": " + Json(Utf8(page.title)) +
           "},\n  \"author\": {\"@type\": \"Person\", \"name\": " +
           Json(Utf8(page.review.reviewer.Str())) + "},\n  \"datePublished\": " + Json(kMonthIso) +
           ",\n  \"publisher\": {\"@type\": \"Organization\", \"name\": " + Json(kMagazine) +
           "},\n  \"reviewRating\": [\n    " + ratings + "]}";
  }

  Link LinkTo(const std::vector<const PageShot*>& sequence, size_t at, int step) const {
    // At either end of the sequence an empty Link is returned, which stands for no neighbour. The
    // tests come first because the index below would otherwise run outside the list.
    if ((step < 0 && at == 0) || (step > 0 && at + 1 >= sequence.size())) return {};
    // A step of -1 is turned into the largest unsigned value and the sum wraps round, so 2 and -1
    // still give 1.
    const PageShot& other = *sequence[at + step];
    return {Utf8(other.title), pages_.at(other.code).html};
  }

  void WritePage(size_t p) {
    const PageShot& page = walk_.pages[p];
    const Names& names = pages_.at(page.code);
    const Owner owner{Owner::Kind::kPage, page.code};
    const std::string title = Utf8(page.title);
    PageInfo info = InfoFor(title, Target::Kind::kPage, page.code);
    info.style = PageStyle(page);
    // Previous and next stay within one kind: a review leads to reviews and an article to
    // articles.
    const std::vector<const PageShot*>& sequence = page.is_review ? reviews_ : articles_;
    // Compares addresses, not contents. It works because page refers to the very element whose
    // address Name stored; a copy of the page would not be found.
    const size_t at = size_t(std::find(sequence.begin(), sequence.end(), &page) - sequence.begin());
    info.sequence = page.is_review ? "review" : "article";
    info.prev = LinkTo(sequence, at, -1);
    info.next = LinkTo(sequence, at, +1);
    if (page.is_review) {
      info.description = "The review of " + title + " in " + std::string(kMagazine) + " " +
                         std::string(kIssue) + " (" + std::string(kMonth) + "), by " +
                         Utf8(page.review.reviewer.Str()) + ": its scores, text and screens.";
      info.json_ld = ReviewData(page);
    } else {
      info.description = "\"" + title + "\", an article of " + std::string(kMagazine) + " " +
                         std::string(kIssue) + " (" + std::string(kMonth) +
                         "): its text and screens.";
    }
    // The last five characters, ".html", are cut off to make the anchor. WriteWholeIssue cuts the
    // same way, so one anchor is good on both pages.
    std::string html = PageStart(info) + ReachedFrom(Target::Kind::kPage, page.code) +
                       "<article id=\"" + names.html.substr(0, names.html.size() - 5) + "\">\n" +
                       PageContent(page) + "</article>\n";
    html += "<p><a href=\"text/" + names.stem + ".txt\">The text as a file</a> (UTF-8).</p>\n";
    html += "<h2>Screens</h2>\n";
    const int count = int(page.shots.size());
    for (int i = 0; i < count; ++i) {
      // Lines count from 1. With 45 lines at 20 a screen, the third screen has i = 2 and begins at
      // 1 + 40 = 41; its end would be 60 and is held to 45.
      const int first = 1 + i * page.lines_per_page;
      const int last = std::min<int>(int(page.lines.size()), first + page.lines_per_page - 1);
      const std::string image = "images/page-" + names.stem + "-" + std::to_string(i + 1) + ".png";
      const std::string what = title + ", screen page " + std::to_string(i + 1) + " of " +
                               std::to_string(count) + ": lines " + std::to_string(first) + " to " +
                               std::to_string(last) + ".";
      Png(image, page.shots[i], what, owner);
      html += Figure(image, ShownLines(page, first, last),
                     "Screen page " + std::to_string(i + 1) + " of " + std::to_string(count) + ".");
    }
    // The text file comes from all the page's lines, not from the screens, so it does not depend
    // on how the pages were cut.
    Add("text/" + names.stem + ".txt", PageText(page), title, owner);
    Add(names.html, html + PageEnd(), title, owner);
  }

  // What a screen page shows, in words: its lines, from the first to the
  // last that hold any text.
  static std::string ShownLines(const PageShot& page, int first, int last) {
    std::string from, to;
    for (int line = first; line <= last; ++line) {
      // Line numbers count from 1 and the list from 0. last must not exceed the number of lines,
      // which WritePage sees to.
      std::string text = Utf8(RemoveEscapes(page.lines[line - 1]));
      // For a line of spaces only, the search finds nothing and returns the largest size, so the
      // whole line is erased and skipped below.
      text.erase(0, text.find_first_not_of(' '));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (text.empty()) continue;
      if (from.empty()) from = text;
      to = text;
    }
    std::string alt = "The page viewer with lines " + std::to_string(first) + " to " +
                      std::to_string(last) + " of " + Utf8(page.title) + " over the backdrop";
    if (!from.empty()) alt += ", from \"" + from + "\"";
    // With a single line of text, from and to are equal and the second half is left out.
    if (!to.empty() && to != from) alt += " to \"" + to + "\"";
    return alt + ".";
  }

  // A text-mode screen's lines in words: each row with text, without the
  // block, shade and frame characters, its runs of spaces made one (a
  // gap of kColumnGap or more, between two columns, "; ").
  static constexpr int kColumnGap = 5;
  static std::string ScreenInWords(const TextShot& screen) {
    std::string list;
    for (int row = 0; row < 25; ++row) {
      std::string line;
      for (int col = 0; col < 80; ++col) {
        const uint8_t c = screen.cells[row][col][0];
        // In code page 437 the characters 176 to 223 are the shades, frames and blocks, and 0 and
        // 255 show as blanks. They become spaces rather than vanish, so that words on both sides
        // of a frame stay apart.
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
        // The gap is judged only when the next character comes, so spaces before the first word
        // and after the last add nothing. Three spaces between two words become one; six, being at
        // least kColumnGap, become "; ".
        if (!words.empty() && spaces > 0) words += spaces >= kColumnGap ? "; " : " ";
        spaces = 0;
        words += c;
      }
      // A row with a single character left over is taken for part of the drawing and dropped.
      if (words.size() > 1) list += "<li>" + EscapePc(words) + "</li>\n";
    }
    return list.empty() ? "" : "<ul>\n" + list + "</ul>\n";
  }

  // A text-mode screen's page: the cells, the text, the PNG and the source.
  std::string ScreenBody(const TextShot& screen, const std::string& stem, Owner owner,
                         const std::string& alt) {
    // Besides returning the HTML, this adds the picture, the text and, where there is one, the
    // ANSI file to the archive. The caller adds only the page itself, so calling it twice for a
    // screen would add its files twice.
    const std::string title = Utf8(screen.title);
    const std::string image = "images/" + stem + ".png";
    Png(image, screen.shot, title, owner);
    Add("text/" + stem + ".txt", screen.text, title, owner);
    std::string html = ScreenCells(screen) + "<h2>In words</h2>\n" + ScreenInWords(screen) +
                       "<p><a href=\"text/" + stem +
                       ".txt\">The screen's text as a file</a> (UTF-8)";
    // Only screens with ANSI source have a file to offer; for the others the sentence ends after
    // the text file.
    if (!screen.source.empty()) {
      // The title in the record stops before " [", so "Name [note]" is stored as "Name". A title
      // without a bracket is kept whole, because substr takes a missing position as the end.
      Add("ansi/" + stem + ".ans",
          WithSauce(screen.source, title.substr(0, title.find(" [")), StaffFor("ANSI art")), title,
          owner);
      html += ", <a href=\"ansi/" + stem +
              ".ans\">the ANSI file</a> (code page 437, with its "
              "SAUCE record)";
    }
    return html + ".</p>\n" + Figure(image, alt, "As the reader sees it (720 by 400 pixels).");
  }

  // The board's name and facts where the title holds a known board, otherwise the title unchanged,
  // so the sentences built from it are never left with a hole.
  static std::string BoardWords(const std::string& title) {
    const Board* board = BoardIn(title);
    return board ? std::string(board->name) + ": " + std::string(board->facts) : title;
  }

  void WriteScreen(const TextShot& screen) {
    const Names& names = screens_.at(screen.code);
    // Screens are numbered like pages, so the manifest files them under a page number.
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

  void WriteAdvert(const AdvertShot& advert) {
    const Names& names = adverts_.at(advert.argument);
    const std::string title = Utf8(advert.title);
    const std::string image = "images/advert-" + names.stem + ".png";
    // No owner is passed: an advert is known by its argument, which is neither a page code nor a
    // menu number and would be misleading in the manifest as one.
    Png(image, advert.shot, title);
    PageInfo info = InfoFor(title, Target::Kind::kAdvert, advert.argument);
    info.description =
        "The full-screen picture advert for " + BoardWords(title) + ", in " + IssueName() + ".";
    const std::string html =
        PageStart(info) + ReachedFrom(Target::Kind::kAdvert, advert.argument) + "<p>" +
        Escape(BoardWords(title)) + ".</p>\n" +
        Figure(image, "The picture advert of " + BoardWords(title) + ".",
               "The picture advert as the reader sees it (320 by 200 pixels).");
    Add(names.html, html + PageEnd(), title);
  }

  // A page of one text-mode screen that no menu leads to.
  void WriteTextPage(const TextShot& screen, const std::string& stem, std::string title,
                     std::string description, const std::string& intro, const std::string& alt) {
    // intro is put into the page as it stands, so the caller passes HTML, already escaped, and may
    // include links. No trail is set, since no menu leads to these pages.
    PageInfo info;
    info.title = std::move(title);
    info.style = ScreenStyle(screen);
    info.description = std::move(description);
    const std::string html =
        PageStart(info) + "<p>" + intro + "</p>\n" + ScreenBody(screen, stem, {}, alt) + PageEnd();
    // title was moved into info above and is empty by now, so the name is taken from info.
    Add(stem + ".html", html, info.title);
  }

  void WriteStartUp() {
    // The stem "start-up" also makes the page's file name, which the intro's page and the contents
    // link to in fixed text.
    WriteTextPage(
        walk_.start_up, "start-up", "The start-up dialogue",
        "What " + IssueName() + " says on the text screen as it starts, before the intro.",
        "The text screen as the magazine starts on a PC with a Sound Blaster and a mouse "
        "driver, asking which input device to use. Next: <a href=\"intro.html\">the "
        "intro</a>.",
        "The DOS text screen with the magazine's start-up lines, the last asking "
        "whether to use the mouse or none.");
  }

  void WriteIntro() {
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
    // Finds how bright the logo is at its best, to judge the fade by. Frames lit to the left of
    // the logo are passed over, since the brightness of the bands would spoil the measure.
    for (const host::Image& frame : walk_.intro) {
      if (!bands(frame)) standing = std::max(standing, Brightest(frame));
    }
    for (size_t i = 0; i < walk_.intro.size(); ++i) {
      const host::Image& frame = walk_.intro[i];
      const std::string image = "images/intro-" + Number("%02d", int(i + 1)) + ".png";
      const std::string what =
          "Intro, frame " + std::to_string(i + 1) + " of " + std::to_string(walk_.intro.size());
      const std::string logo = "the " + std::string(kMagazine) + " logo";
      const std::string shows =
          LitRows(frame) <= 2 ? "A glowing blue line growing in from both edges across the middle "
                                "of the black screen"
          : bands(frame)      ? "Blue bands opening from the middle, giving way to " + logo
          : Brightest(frame) * 10 >= standing * 9
              ? "T" + logo.substr(1) + " in chrome and blue on black"
              : "T" + logo.substr(1) + " fading to black";
      // The number in the file name counts from 1 with two digits, so that the frames sort in
      // playing order up to 99.
      Png(image, frame, what);
      html +=
          "<li>" + Figure(image, shows + ".", "Frame " + std::to_string(i + 1) + ".") + "</li>\n";
    }
    Add("intro.html", html + "</ol>\n" + PageEnd(), info.title);
  }

  void WriteWholeIssue() {
    PageInfo info;
    info.title = "The whole issue";
    info.description = "Every review and article of " + std::string(kMagazine) + " " +
                       std::string(kIssue) + " (" + std::string(kMonth) +
                       ") on one page, in menu order.";
    std::string toc = "<ol>\n", body;
    // The contents, the styles and the texts grow side by side in one pass. PageStart has to wait
    // until the loop is over, because it takes the styles collected in info.
    for (const PageShot& page : walk_.pages) {
      const Names& names = pages_.at(page.code);
      const std::string id = names.html.substr(0, names.html.size() - 5);
      toc += "<li><a href=\"#" + id + "\">" + EscapePc(page.title) + "</a></li>\n";
      // The prefix ties the page's rules to its own article; without it the colours of the last
      // page would apply to all of them.
      info.style += PageStyle(page, "#" + id + " ");  // each page has its own colours
      body += "<article id=\"" + id + "\">\n<h2>" + EscapePc(page.title) + "</h2>\n" +
              "<p><a href=\"" + names.html + "\">" + EscapePc(page.title) +
              " on its own page</a>, with its screens.</p>\n" + PageContent(page) + "</article>\n";
    }
    const std::string html = PageStart(info) +
                             "<p>Every review and article in the order the menus list them, "
                             "each under the same anchor as on its own page.</p>\n" +
                             toc + "</ol>\n" + body;
    Add("issue.html", html + PageEnd(), info.title);
  }

  void WriteCredits() {
    // The screen the program leaves behind is treated like the start-up screen: one page with its
    // cells, text and picture, found from the contents only.
    WriteTextPage(
        walk_.credits, "credits", "Closing credits",
        "The closing credits of " + IssueName() + ": its staff, its boards and the next issue.",
        "What the magazine leaves on the text screen when the reader quits.",
        "The DOS text screen after the magazine: the " + std::string(kMagazine) +
            " logo in block letters, the "
            "issue and its staff, the boards to call, greetings and the next issue.");
  }

  void WriteAbout() {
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
    // Staff and boards come from the issue's tables, so a change there shows here without touching
    // this page.
    for (const StaffMember& member : kStaff) {
      html += "<tr><th scope=\"row\">" + Escape(member.handle) + "</th><td>" + Escape(member.role) +
              "</td></tr>\n";
    }
    html += "</table>\n<h2>Boards</h2>\n<ul>\n";
    for (const Board& board : kBoards) {
      html += "<li>" + Escape(board.name) + ": " + Escape(board.facts) + "</li>\n";
    }
    html +=
        "</ul>\n<h2>This archive</h2>\n<p>Written by <code>vok --export</code> (" +
        Escape(Generator()) +
        "), which runs the magazine itself on its emulated PC, walks it by its own menus and "
        "records what a reader sees: every menu and page as screenshots, every page's lines as "
        "text, the text-mode screens as characters and colours. Page texts are the lines of "
        "the page viewer with the colour and style codes removed, as the magazine's own review "
        "extracts remove them. The screenshots are taken with the balls switched off (the "
        "Options menu's own switch), so that no ball covers any text; the pages' text is shown "
        "in the magazine's colours, lightened where needed to be read on black.</p>\n"
        "<p>The text-mode screens are drawn in Px IBM VGA8, from The Ultimate Oldschool PC Font "
        "Pack by VileR (int10h.org), licensed CC BY-SA 4.0 and carried here as <a href=\"" +
        std::string(kWebFontName) + "\">its TrueType file</a>.</p>\n";
    Add("about.html", html + PageEnd(), info.title);
  }

  void WriteMusic() {
    // The module goes in exactly as the walk recorded it, next to the rendered sound.
    Add("music/vok.mod", walk_.module, "The music module");
    Add("music/vok.wav", music_.wav, "The music as heard");
    const std::string song = SongName(walk_.module);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", music_.seconds);
    PageInfo info;
    info.title = "Music";
    info.description =
        "The music of " + IssueName() +
        (song.empty() ? "" : ", \"" + song + "\" by " + std::string(StaffFor("music"))) +
        ", as a module and as heard.";
    const std::string html =
        PageStart(info) + "<p>The issue's tracker module" +
        (song.empty() ? "" : ", \"" + Escape(song) + "\" by " + Escape(StaffFor("music"))) +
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

  // References, not copies: the objects belong to RunExport, which declares them before the
  // Archive so that they are destroyed after it.
  const Walk& walk_;
  const Music& music_;
  std::vector<Entry> entries_;
  // Empty as long as all has gone well; Build takes any text here as failure.
  std::string error_;
  // Hands out the file names and is used by Name alone.
  NameBook book_;
  std::vector<Names> menus_;
  std::vector<std::string> menu_names_;
  // Positions in walk_.menus, with -1 for none.
  std::vector<int> parents_;
  // Keyed by page code, screen code and advert argument. Name enters every page, screen and advert
  // of the walk, which is why the Write methods can use at() without a test.
  std::map<int, Names> pages_, screens_, adverts_;
  std::vector<const PageShot*> reviews_, articles_;
};

// A private folder for the program's files, gone again afterwards.
struct WorkDir {
  fs::path path;
  WorkDir() {
    std::error_code ec;
    // Tries vok-export-1, then 2, and so on up to 999. A folder that exists already makes
    // create_directory return false without an error, so the next number is tried; a real error
    // ends the search. If nothing could be made, path stays empty, which the caller must test.
    for (int n = 1; n < 1000 && path.empty(); ++n) {
      const fs::path candidate = fs::temp_directory_path(ec) / ("vok-export-" + Number("%d", n));
      if (fs::create_directory(candidate, ec)) path = candidate;
      if (ec) break;
    }
  }
  // Runs on every way out of RunExport, failures included. It uses the form that reports through
  // ec because a destructor must not throw, and a folder that cannot be removed is left without a
  // word.
  ~WorkDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The song's tags for the WAV, from the module and the staff.
std::vector<host::WavTag> MusicTags(const std::string& module) {
  // The keys are the standard four-letter names of a WAV file's INFO list: title, artist, product,
  // creation date and software.
  return {{"INAM", SongName(module)},
          {"IART", std::string(StaffFor("music"))},
          {"IPRD", IssueName()},
          {"ICRD", std::string(kMonthIso)},
          {"ISFT", Generator()}};
}

}  // namespace

// Nothing is stored at the target until all files are built in memory, so a failed walk, rendering
// or picture leaves it without new files. error holds the reason for each result other than
// kExportWritten.
int RunExport(const ExportOptions& options, std::string& error) {
  // Checked first, so that an unsuitable target is refused before the long run of the program. It
  // has a result of its own, apart from failures during the work.
  if (!CheckTarget(options.dir, options.force, error)) return kExportRefused;
  // Declared before everything that uses the folder, so it is destroyed last.
  const WorkDir work;
  if (work.path.empty()) {
    error = "cannot make a working folder in " + fs::temp_directory_path().string();
    return kExportFailed;
  }
  // A copy, so the changes to the directory and the mouse driver do not reach the caller's
  // options.
  pc::MachineConfig machine = options.machine;
  machine.directory = work.path;
  // A mouse driver, so that the start-up asks for the input device; the
  // walk answers "None", so no pointer is on the screenshots.
  machine.mouse_driver = true;
  Walk walk;
  if (!WalkIssue(machine, options.program, walk, error)) return kExportFailed;
  Music music;
  // Must follow the walk, which supplies the module to play. It gets the same machine settings,
  // working folder included.
  if (!RenderHeard(walk.module, machine, options.sound_filter, MusicTags(walk.module), music,
                   error)) {
    return kExportFailed;
  }
  std::vector<ArchiveFile> files;
  Archive archive(walk, music);
  if (!archive.Build(files, error)) return kExportFailed;
  if (KindOfTarget(options.dir) == TargetKind::kZip) {
    std::vector<ZipMember> members;
    // Build has put the files in path order, and the members keep it.
    for (const ArchiveFile& file : files) members.push_back({file.path, file.bytes});
    // Within the zip all files are placed under a folder named after the issue.
    const std::string folder = Slug(IssueName());
    if (!StoreFile(options.dir, ZipBytes(folder, members), error)) return kExportFailed;
  } else if (!StoreFolder(options.dir, files, error)) {
    return kExportFailed;
  }
  return kExportWritten;
}

// The command line's entry to the export: fills in the options, runs it and prints the reason on
// the standard error if it did not succeed. The code is returned unchanged, so the caller can tell
// a refusal from a failure.
int RunExportHost(const host::Options& options, void (*program)()) {
  ExportOptions export_options;
  export_options.dir = options.export_dir;
  export_options.force = options.force;
  export_options.sound_filter = options.sound_filter;
  export_options.machine = options.machine;
  export_options.program = program;
  std::string error;
  const int code = RunExport(export_options, error);
  if (code != kExportWritten) std::fprintf(stderr, "vok: %s\n", error.c_str());
  return code;
}

}  // namespace archive
