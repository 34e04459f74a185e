#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "content/page_viewer.h"
#include "embedded/files.h"
#include "export/export.h"
#include "export/html.h"
#include "export/issue_facts.h"
#include "export/music.h"
#include "export/names.h"
#include "export/sha256.h"
#include "export/walk.h"
#include "host/cp437.h"
#include "host/png.h"
#include "host/read_file.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

// What a file of the archive belongs to, for the manifest.
struct Owner {
  enum class Kind : uint8_t { kNone, kPage, kMenu };
  Kind kind = Kind::kNone;
  int number = 0;
};

struct Entry {
  std::string path;  // relative to the archive, with "/"
  std::string title;
  Owner owner;
};

// Writes the files below root, refusing to follow a symbolic link on the
// way, and keeps the list for the manifest.
class Writer {
 public:
  explicit Writer(fs::path root) : root_(std::move(root)) {}

  bool Bytes(const std::string& path, std::string_view bytes, std::string title, Owner owner = {}) {
    const fs::path full = Prepare(path);
    if (full.empty()) return false;
    std::ofstream file(full, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file) return Fail("cannot write " + full.string());
    entries_.push_back({path, std::move(title), owner});
    return true;
  }

  bool Png(const std::string& path, const host::Image& image, std::string title, Owner owner) {
    const fs::path full = Prepare(path);
    if (full.empty()) return false;
    std::string reason;
    if (!host::WritePng(full.string(), image, reason)) {
      return Fail("cannot write " + full.string() + ": " + reason);
    }
    entries_.push_back({path, std::move(title), owner});
    return true;
  }

  // manifest.json: every file written so far, by path.
  bool Manifest() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    std::string json = "{\n  \"magazine\": " + Json(kMagazine) +
                       ",\n  \"issue\": " + Json(std::string(kIssue) + ", " + std::string(kMonth)) +
                       ",\n  \"files\": [\n";
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      std::string content;
      if (!host::ReadFile(root_ / e.path, content)) return Fail("cannot read back " + e.path);
      json += "    {\"path\": " + Json(e.path);
      if (e.owner.kind == Owner::Kind::kPage)
        json += ", \"page\": " + std::to_string(e.owner.number);
      if (e.owner.kind == Owner::Kind::kMenu)
        json += ", \"menu\": " + std::to_string(e.owner.number);
      json += ", \"title\": " + Json(e.title) + ", \"size\": " + std::to_string(content.size()) +
              ", \"sha256\": \"" + Sha256Hex(content) + "\"}" +
              (i + 1 < entries_.size() ? ",\n" : "\n");
    }
    json += "  ]\n}\n";
    return Bytes("manifest.json", json, "The list of files");
  }

  std::string error;

 private:
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  fs::path Prepare(const std::string& path) {
    fs::path full = root_;
    std::error_code ec;
    for (const fs::path& part : fs::path(path)) {
      full /= part;
      if (fs::is_symlink(fs::symlink_status(full, ec))) {
        Fail("refusing to write through the symbolic link " + full.string());
        return {};
      }
    }
    fs::create_directories(full.parent_path(), ec);
    if (ec) {
      Fail("cannot create " + full.parent_path().string() + ": " + ec.message());
      return {};
    }
    return full;
  }

  static std::string Json(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (uint8_t(c) < 0x20) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", unsigned(uint8_t(c)));
        out += code;
      } else {
        out += c;
      }
    }
    return out + "\"";
  }

  fs::path root_;
  std::vector<Entry> entries_;
};

std::string Utf8(std::string_view pc_text) {
  return host::Cp437ToUtf8(pc_text);
}

std::string Number(const char* format, int n) {
  char text[16];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// A page's lines as the extract writes them, in UTF-8, one "\n" a line.
std::string PageText(const PageShot& page) {
  std::string text;
  for (const std::string& line : page.lines) text += Utf8(RemoveEscapes(line)) + "\n";
  return text;
}

class Archive {
 public:
  Archive(const Walk& walk, const fs::path& root) : walk_(walk), out_(root) { Name(); }

  bool Write(const Music& music) {
    out_.Bytes(kStyleSheetName, kStyleSheet, "The style sheet");
    for (size_t m = 0; m < walk_.menus.size(); ++m) WriteMenu(m);
    for (const PageShot& page : walk_.pages) WritePage(page);
    for (const TextShot& screen : walk_.screens) WriteScreen(screen);
    for (const AdvertShot& advert : walk_.adverts) WriteAdvert(advert);
    WriteCredits();
    WriteAbout();
    WriteMusic(music);
    if (!out_.error.empty()) return false;
    return out_.Manifest();
  }

  const std::string& Error() const { return out_.error; }

 private:
  struct Names {
    std::string html, stem;
  };

  // Every file name first, so that every link is known before any page.
  void Name() {
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      const MenuShot& menu = walk_.menus[m];
      const std::string stem = "menu-" + Number("%02d", menu.number) + "-" + Slug(Utf8(menu.title));
      const std::string unique = book_.Take(stem, "");
      menus_.push_back({m == 0 ? "index.html" : unique + ".html", unique});
    }
    for (const PageShot& page : walk_.pages) {
      const std::string stem = Number("%03d", page.code) + "-" + Slug(Utf8(page.title));
      pages_[page.code] = {book_.Take("page-" + stem, ".html"), stem};
    }
    for (const TextShot& screen : walk_.screens) {
      const std::string stem = Number("%03d", screen.code) + "-" + Slug(Utf8(screen.title));
      screens_[screen.code] = {book_.Take("screen-" + stem, ".html"), stem};
    }
    for (const AdvertShot& advert : walk_.adverts) {
      const std::string stem = Number("%d", advert.argument) + "-" + Slug(Utf8(advert.title));
      adverts_[advert.argument] = {book_.Take("advert-" + stem, ".html"), stem};
    }
  }

  std::string Href(const Target& target) const {
    const auto find = [](const std::map<int, Names>& names, int key) {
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
                   EscapePc(walk_.menus[m].title) + "</a>";
          break;
        }
      }
    }
    return links.empty() ? "" : "<p>Reached from: " + links + ".</p>\n";
  }

  std::string MenuBody(size_t m) const {
    const MenuShot& menu = walk_.menus[m];
    std::string alt = "The menu screen of " + Utf8(menu.title) + ":";
    std::string list = "<ul>\n";
    for (const MenuRow& row : menu.rows) {
      const std::string text = RemoveEscapes(row.text);
      if (text.empty()) continue;
      alt += " " + Utf8(text) + ";";
      const std::string href = Href(row.target);
      if (row.target.kind == Target::Kind::kSwitch) {
        list += "<li>" + EscapePc(text) + " (a switch of the running magazine)</li>\n";
      } else if (href.empty()) {
        list += "<li>" + EscapePc(text) + "</li>\n";
      } else {
        list += "<li><a href=\"" + href + "\">" + EscapePc(text) + "</a></li>\n";
      }
    }
    list += "</ul>\n";
    alt.back() = '.';
    const std::string image = "images/" + menus_[m].stem + ".png";
    return ReachedFrom(Target::Kind::kMenu, int(m)) + list +
           Figure(image, alt, "Menu " + std::to_string(menu.number) + " as the reader sees it.");
  }

  void WriteMenu(size_t m) {
    const MenuShot& menu = walk_.menus[m];
    const Owner owner{Owner::Kind::kMenu, menu.number};
    const std::string title = Utf8(menu.title);
    out_.Png("images/" + menus_[m].stem + ".png", menu.shot, title, owner);
    std::string html = PageStart(title) + MenuBody(m);
    if (m == 0) html += Contents();
    out_.Bytes(menus_[m].html, html + PageEnd(), title, owner);
  }

  std::string Contents() const {
    std::string html = "<h2>Everything in the archive</h2>\n<h3>Menus</h3>\n<ul>\n";
    for (size_t m = 0; m < walk_.menus.size(); ++m) {
      html += "<li><a href=\"" + menus_[m].html + "\">" + EscapePc(walk_.menus[m].title) +
              "</a> (menu " + std::to_string(walk_.menus[m].number) + ")</li>\n";
    }
    html += "</ul>\n<h3>Pages</h3>\n<ul>\n";
    for (const auto& [code, names] : pages_) {
      for (const PageShot& page : walk_.pages) {
        if (page.code == code) {
          html += "<li><a href=\"" + names.html + "\">" + EscapePc(page.title) + "</a> (page " +
                  std::to_string(code) + ")</li>\n";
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
           "<li><a href=\"credits.html\">Closing credits</a></li>\n"
           "<li><a href=\"about.html\">About this issue and this archive</a></li>\n"
           "<li><a href=\"music.html\">Music</a></li>\n"
           "<li><a href=\"manifest.json\">Manifest</a> (every file with its size and "
           "SHA-256)</li>\n</ul>\n";
  }

  void WritePage(const PageShot& page) {
    const Names& names = pages_.at(page.code);
    const Owner owner{Owner::Kind::kPage, page.code};
    const std::string title = Utf8(page.title);
    std::string html =
        PageStart(title, PageStyle(page)) + ReachedFrom(Target::Kind::kPage, page.code);
    if (page.is_review) {
      const std::pair<const char*, uint8_t> scores[] = {{"Playability", page.review.playability},
                                                        {"Graphics", page.review.graphics},
                                                        {"Originality", page.review.originality},
                                                        {"Sound", page.review.sound_score}};
      html += "<table>\n<caption>Scores</caption>\n";
      for (const auto& [name, value] : scores) {
        html += "<tr><th>" + std::string(name) + "</th><td>" + std::to_string(value) +
                " / 10</td><td class=\"bar\">" + ScoreBar(value) + "</td></tr>\n";
      }
      html += "</table>\n";
    }
    html += PageLines(page);
    html += "<p><a href=\"text/" + names.stem + ".txt\">The text as a file</a> (UTF-8).</p>\n";
    html += "<h2>Screens</h2>\n";
    const int count = int(page.shots.size());
    for (int i = 0; i < count; ++i) {
      const int first = 1 + i * page.lines_per_page;
      const int last = std::min<int>(int(page.lines.size()), first + page.lines_per_page - 1);
      const std::string image = "images/page-" + names.stem + "-" + std::to_string(i + 1) + ".png";
      const std::string what = title + ", screen page " + std::to_string(i + 1) + " of " +
                               std::to_string(count) + ": lines " + std::to_string(first) + " to " +
                               std::to_string(last) + ".";
      out_.Png(image, page.shots[i], what, owner);
      html += Figure(image, what, what);
    }
    out_.Bytes("text/" + names.stem + ".txt", PageText(page), title, owner);
    out_.Bytes(names.html, html + PageEnd(), title, owner);
  }

  // A text-mode screen's page: the cells, the PNG, the text and the source.
  std::string ScreenBody(const TextShot& screen, const std::string& stem, Owner owner) {
    const std::string title = Utf8(screen.title);
    const std::string image = "images/" + stem + ".png";
    out_.Png(image, screen.shot, title, owner);
    out_.Bytes("text/" + stem + ".txt", screen.text, title, owner);
    std::string html = ScreenCells(screen) + "<p><a href=\"text/" + stem +
                       ".txt\">The screen's text as a file</a> "
                       "(UTF-8)";
    if (!screen.source.empty()) {
      out_.Bytes("ansi/" + stem + ".ans", screen.source, title, owner);
      html += ", <a href=\"ansi/" + stem + ".ans\">the ANSI file</a> (code page 437)";
    }
    return html + ".</p>\n" +
           Figure(image, "The text-mode screen " + title + ", 80 columns by 25 rows.",
                  "As the reader sees it (720 by 400 pixels).");
  }

  void WriteScreen(const TextShot& screen) {
    const Names& names = screens_.at(screen.code);
    const Owner owner{Owner::Kind::kPage, screen.code};
    const std::string title = Utf8(screen.title);
    const std::string html = PageStart(title, ScreenStyle(screen)) +
                             ReachedFrom(Target::Kind::kTextScreen, screen.code) +
                             ScreenBody(screen, names.stem, owner);
    out_.Bytes(names.html, html + PageEnd(), title, owner);
  }

  void WriteAdvert(const AdvertShot& advert) {
    const Names& names = adverts_.at(advert.argument);
    const std::string title = Utf8(advert.title);
    const std::string image = "images/advert-" + names.stem + ".png";
    out_.Png(image, advert.shot, title, {});
    const std::string html =
        PageStart(title) + ReachedFrom(Target::Kind::kAdvert, advert.argument) +
        Figure(image, "The full-screen picture advert for " + title + ".",
               "The picture advert as the reader sees it (320 by 200 pixels).");
    out_.Bytes(names.html, html + PageEnd(), title);
  }

  void WriteCredits() {
    const TextShot& credits = walk_.credits;
    const std::string html =
        PageStart("Closing credits", ScreenStyle(credits)) +
        "<p>What the magazine leaves on the text screen when the reader quits.</p>\n" +
        ScreenBody(credits, "credits", {});
    out_.Bytes("credits.html", html + PageEnd(), "Closing credits");
  }

  void WriteAbout() {
    std::string html =
        PageStart("About this issue") + "<table>\n<tr><th>Magazine</th><td>" + Escape(kMagazine) +
        ", a PC games magazine on disk</td></tr>\n" + "<tr><th>Issue</th><td>" + Escape(kIssue) +
        "</td></tr>\n" + "<tr><th>Month</th><td>" + Escape(kMonth) + "</td></tr>\n" +
        "<tr><th>Covers</th><td>" + Escape(kCovers) + "</td></tr>\n" + "<tr><th>Next</th><td>" +
        Escape(kNextIssue) + "</td></tr>\n</table>\n" + "<h2>Staff</h2>\n<table>\n";
    for (const StaffMember& member : kStaff) {
      html +=
          "<tr><th>" + Escape(member.handle) + "</th><td>" + Escape(member.role) + "</td></tr>\n";
    }
    html += "</table>\n<h2>Boards</h2>\n<ul>\n";
    for (const Board& board : kBoards) {
      html += "<li>" + Escape(board.name) + ": " + Escape(board.facts) + "</li>\n";
    }
    html +=
        "</ul>\n<h2>This archive</h2>\n<p>Written by <code>vok --export</code>, which runs the "
        "magazine itself on its emulated PC, walks it by its own menus and records what a "
        "reader sees: every menu and page as screenshots, every page's lines as text, the "
        "text-mode screen as characters and colours. Page texts are the lines of the page "
        "viewer with the colour and style codes removed, as the magazine's own review extracts "
        "remove them.</p>\n";
    out_.Bytes("about.html", html + PageEnd(), "About this issue");
  }

  void WriteMusic(const Music& music) {
    out_.Bytes("music/vok.mod", walk_.module, "The music module");
    out_.Bytes("music/vok.wav", music.wav, "The music as heard");
    // The song's name: the module's first 20 bytes, padded with zeros.
    std::string song = Utf8(walk_.module.substr(0, std::min<size_t>(20, walk_.module.size())));
    while (!song.empty() && song.back() == ' ') song.pop_back();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", music.seconds);
    const std::string html =
        PageStart("Music") + "<p>The issue's tracker module" +
        (song.empty() ? "" : ", \"" + Escape(song) + "\"") +
        ", as the magazine plays it through the Sound Blaster: once through the song, " + seconds +
        " seconds, " + std::to_string(music.rate_hz) + " samples a second.</p>\n" +
        "<p><audio controls src=\"music/vok.wav\"></audio></p>\n<ul>\n"
        "<li><a href=\"music/vok.wav\">vok.wav</a>, " +
        music.description + "</li>\n" +
        "<li><a href=\"music/vok.mod\">vok.mod</a>, the module as the magazine carries it (" +
        std::to_string(walk_.module.size()) + " bytes)</li>\n</ul>\n";
    out_.Bytes("music.html", html + PageEnd(), "Music");
  }

  const Walk& walk_;
  Writer out_;
  NameBook book_;
  std::vector<Names> menus_;
  std::map<int, Names> pages_, screens_, adverts_;
};

// A private folder for the program's files, gone again afterwards.
struct WorkDir {
  fs::path path;
  WorkDir() {
    std::string pattern = (fs::temp_directory_path() / "vok-export-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

int RunExport(const ExportOptions& options, std::string& error) {
  std::error_code ec;
  const fs::path& dir = options.dir;
  if (fs::exists(fs::symlink_status(dir, ec))) {
    if (!fs::is_directory(dir, ec)) {
      error = dir.string() + " is not a folder";
      return kExportRefused;
    }
    if (!options.force && !fs::is_empty(dir, ec)) {
      error = dir.string() + " is not empty (--force writes into it all the same)";
      return kExportRefused;
    }
  } else if (!fs::create_directories(dir, ec)) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return kExportFailed;
  }
  const WorkDir work;
  if (work.path.empty()) {
    error = "cannot make a working folder";
    return kExportFailed;
  }
  pc::MachineConfig machine = options.machine;
  machine.directory = work.path;
  // No mouse: no input-device question and no pointer on the screenshots.
  machine.mouse_driver = false;
  Walk walk;
  if (!WalkIssue(machine, options.program, walk, error)) return kExportFailed;
  Music music;
  if (!RenderHeard(walk.module, machine, music, error)) return kExportFailed;
  Archive archive(walk, dir);
  if (!archive.Write(music)) {
    error = archive.Error();
    return kExportFailed;
  }
  return kExportWritten;
}

int RunExportHost(const host::Options& options, void (*program)()) {
  ExportOptions export_options;
  export_options.dir = options.export_dir;
  export_options.force = options.force;
  export_options.machine = options.machine;
  export_options.program = program;
  std::string error;
  const int code = RunExport(export_options, error);
  if (code != kExportWritten) std::fprintf(stderr, "vok: %s\n", error.c_str());
  return code;
}

}  // namespace archive
