/*
 * Builds the archive's files in memory from the walk through the magazine. Name comes first: it
 * fixes the file names, menu names, parents and page sequences that the links are made from. Build
 * then lets each writer compose its HTML, text and pictures and hand them to Add, which collects
 * them in entries_; Png notes a failure in error_ for Build to report. Last come the manifest and
 * the checksums, made from the collected entries, and the bytes move out to the caller.
 */
#include "export/pages.h"

#include <algorithm>

#include "content/page_viewer.h"
#include "export/words.h"
#include "host/png.h"
#include "issue_data.h"

namespace archive {

// Every file of the archive, by path; false with the reason when a
// picture could not be made.
bool Archive::Build(std::vector<ArchiveFile>& files, std::string& error) {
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
  // Tested once after all the writers, so a failed picture does not stop the others; files is
  // still untouched at this point.
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  // Manifest and Sums keep the order they are given, so the entries are sorted before either is
  // made.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  // The order of these two matters: each list is made before its own entry is added, so neither
  // lists itself, and SHA256SUMS covers manifest.json because that is already in entries_.
  Add("manifest.json", Manifest(entries_, music_), "The list of files");
  Add("SHA256SUMS", Sums(entries_), "The files' SHA-256 sums");
  // Sorts again, since the two lists were added at the end.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  // The bytes are moved out, not copied, so entries_ holds no usable contents afterwards and Build
  // is good for one call.
  for (Entry& e : entries_) files.push_back({e.path, std::move(e.bytes)});
  return true;
}

void Archive::Add(std::string path, std::string bytes, std::string title, Owner owner) {
  entries_.push_back({std::move(path), std::move(bytes), std::move(title), owner});
}

// Only the first failure is kept as the reason. The entry is added even then, which does no harm
// because Build returns false before it hands out any file.
void Archive::Png(std::string path, const host::Image& image, std::string title, Owner owner) {
  std::string bytes, why;
  if (!host::EncodePng(image, bytes, why) && error_.empty()) {
    error_ = "cannot make " + path + ": " + why;
  }
  Add(std::move(path), std::move(bytes), std::move(title), owner);
}

// Every file name first, so that every link is known before any page.
void Archive::Name() {
  // The first menu of the walk becomes index.html, the page a web server or reader opens first.
  // Its numbered name is still taken from the book and serves as the stem of its picture.
  for (size_t m = 0; m < walk_.menus.size(); ++m) {
    const MenuShot& menu = walk_.menus[m];
    const std::string stem = "menu-" + Number("%02d", menu.number) + "-" + Slug(Utf8(menu.title));
    const std::string unique = book_.Take(stem, "");
    // Menus take their unique name without an extension because the HTML file and the screenshot
    // share it.
    menus_.push_back({m == 0 ? "index.html" : unique + ".html", unique});
  }
  for (const PageShot& page : walk_.pages) {
    const std::string stem = Number("%03d", page.code) + "-" + Slug(Utf8(page.title));
    // The code leads the stem, so two pages with the same title still differ: code 7 gives
    // "page-007-" and then the slug. The stem without "page-" is kept for the page's text file and
    // pictures.
    pages_[page.code] = {book_.Take("page-" + stem, ".html"), stem};
  }
  for (const TextShot& screen : walk_.screens) {
    const std::string stem = Number("%03d", screen.code) + "-" + Slug(Utf8(screen.title));
    screens_[screen.code] = {book_.Take("screen-" + stem, ".html"), stem};
  }
  for (const AdvertShot& advert : walk_.adverts) {
    const std::string stem = Number("%d", advert.argument) + "-" + Slug(Utf8(advert.title));
    // Adverts are known by their argument instead of a page code, and Href looks them up by the
    // same number.
    adverts_[advert.argument] = {book_.Take("advert-" + stem, ".html"), stem};
  }
  // A menu's name in links: its title, and where two menus share one,
  // the sort it was shown in.
  std::map<int, std::string> sorts;
  // A row that changes the sort has the sort mode as its target's index, so the row's own title
  // serves as the name of that sort.
  for (const MenuShot& menu : walk_.menus) {
    for (const MenuRow& row : menu.rows) {
      if (row.target.kind == Target::Kind::kTopAfterSort)
        sorts[row.target.index] = Utf8(RowTitle(row.text));
    }
  }
  for (const MenuShot& menu : walk_.menus) {
    std::string name = Utf8(menu.title);
    const auto same = [&](const MenuShot& other) { return other.title == menu.title; };
    // The count includes the menu itself, so more than one means a shared title. The test with
    // sorts.count keeps the lookup below from adding an empty name for a mode that no row leads
    // to.
    if (std::count_if(walk_.menus.begin(), walk_.menus.end(), same) > 1 &&
        sorts.count(menu.sort_mode)) {
      name += " (" + sorts[menu.sort_mode] + ")";
    }
    menu_names_.push_back(name);
  }
  // Each menu's parent: the first menu with a row that leads to it.
  parents_.assign(walk_.menus.size(), -1);
  for (size_t m = 0; m < walk_.menus.size(); ++m) {
    // Menus at depth 0 keep the parent -1, which is where TrailTo stops.
    if (walk_.menus[m].depth == 0) continue;
    parents_[m] = FirstMenuTo(Target::Kind::kMenu, int(m));
  }
  // These are pointers into walk_.pages, so that vector must not be changed or copied elsewhere
  // from here on; WritePage finds its place in the sequence by address.
  for (const PageShot& page : walk_.pages) (page.is_review ? reviews_ : articles_).push_back(&page);
}

// Takes the menus in the order of the walk, so the earliest one decides where a page or menu sits
// when several lead to it. The result is an index into walk_.menus, or -1 when no row leads there.
int Archive::FirstMenuTo(Target::Kind kind, int index) const {
  for (size_t m = 0; m < walk_.menus.size(); ++m) {
    for (const MenuRow& row : walk_.menus[m].rows) {
      if (row.target.kind == kind && row.target.index == index) return int(m);
    }
  }
  return -1;
}

// The menus from the top down to menu m, as links.
std::vector<Link> Archive::TrailTo(int m) const {
  std::vector<Link> trail;
  // Climbs from m through the parents and puts each link in front, so the top menu ends up first.
  // Parents come from rows, and rows can lead in a circle; the size limit ends the climb in that
  // case. A negative m gives an empty trail.
  for (int at = m; at >= 0 && trail.size() < walk_.menus.size(); at = parents_[at]) {
    trail.insert(trail.begin(), {menu_names_[at], menus_[at].html});
  }
  return trail;
}

// Gives the file a menu row leads to, or an empty string when there is none, which MenuBody shows
// as plain text. A menu target's index is a position in menus_ and must not be negative; pages,
// text screens and adverts are looked up by their code or argument.
std::string Archive::Href(const Target& target) const {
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
      // The top menu may have been captured once for each sort, so the target is the depth 0 menu
      // that was shown in the requested mode.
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
std::string Archive::ReachedFrom(Target::Kind kind, int index) const {
  std::string links;
  for (size_t m = 0; m < walk_.menus.size(); ++m) {
    for (const MenuRow& row : walk_.menus[m].rows) {
      if (row.target.kind == kind && row.target.index == index) {
        links += std::string(links.empty() ? "" : ", ") + "<a href=\"" + menus_[m].html + "\">" +
                 Escape(menu_names_[m]) + "</a>";
        // One link per menu is enough, even where several of its rows lead to the same target.
        break;
      }
    }
  }
  return links.empty() ? "" : "<p>Reached from: " + links + ".</p>\n";
}

// The head of a page reached from the menus: its place below them.
PageInfo Archive::InfoFor(std::string title, Target::Kind kind, int index) const {
  PageInfo info;
  info.title = std::move(title);
  // The trail includes menu m itself, since the page lies below it. WriteMenu starts from the
  // parent instead, so that a menu does not appear in its own trail.
  const int m = FirstMenuTo(kind, index);
  if (m >= 0) info.trail = TrailTo(m);
  return info;
}

// Builds the list of links and the picture's alternative text in one pass over the rows, so both
// name the same rows in the same order.
std::string Archive::MenuBody(size_t m) const {
  const MenuShot& menu = walk_.menus[m];
  std::string alt = "The menu screen of " + Utf8(menu.title) + ", its rows over the backdrop:";
  std::string list = "<ul>\n";
  for (const MenuRow& row : menu.rows) {
    const std::string text = RemoveEscapes(row.text);
    // A row with nothing left once its escapes are removed would make an empty list item.
    if (text.empty()) continue;
    alt += " " + Utf8(text) + ";";
    const std::string href = Href(row.target);
    // A switch acts only inside the running program, so it is shown as text whatever Href
    // returned.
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
  // Turns the last ";" into a full stop, or the opening ":" when the menu had neither rows nor
  // statistics; alt is never empty here.
  alt.back() = '.';
  // Must be the same path that WriteMenu gives to Png, or the figure points at nothing.
  const std::string image = "images/" + menus_[m].stem + ".png";
  return ReachedFrom(Target::Kind::kMenu, int(m)) + list +
         Figure(image, alt, "Menu " + std::to_string(menu.number) + " as the reader sees it.");
}

void Archive::WriteMenu(size_t m) {
  const MenuShot& menu = walk_.menus[m];
  const Owner owner{Owner::Kind::kMenu, menu.number};
  PageInfo info;
  info.title = menu_names_[m];
  if (parents_[m] >= 0) info.trail = TrailTo(parents_[m]);
  info.description = "Menu " + std::to_string(menu.number) + " of " + std::string(kMagazine) + " " +
                     std::string(kIssue) + " (" + std::string(kMonth) +
                     "), a PC games magazine on disk: its rows and a screenshot.";
  if (m == 0) {
    info.description = IssueName() + ", " + std::string(kMonth) +
                       ": a PC games magazine on disk (" + std::string(kCovers) +
                       "), kept as a static archive.";
    // The heading is inserted as HTML, unlike the title, so it has to be escaped here.
    info.heading = Escape(kMagazine);
  }
  // The picture and the page carry the same owner, which lets the manifest tie both to the menu's
  // number.
  Png("images/" + menus_[m].stem + ".png", menu.shot, info.title, owner);
  std::string html = PageStart(info);
  if (m == 0) {
    html += "<p>" + Escape(kIssue) + ", <time datetime=\"" + std::string(kMonthIso) + "\">" +
            Escape(kMonth) + "</time>: " + Escape(kCovers) +
            ". The issue as its reader met it, every menu, page and screen.</p>\n"
            "<h2>Top menu</h2>\n";
  }
  html += MenuBody(m);
  // Only the first menu, which is index.html, carries the full table of contents.
  if (m == 0) html += Contents();
  Add(menus_[m].html, html + PageEnd(), info.title, owner);
}

std::string Archive::Contents() const {
  std::string html = "<h2>Everything in the archive</h2>\n<h3>Menus</h3>\n<ul>\n";
  for (size_t m = 0; m < walk_.menus.size(); ++m) {
    html += "<li><a href=\"" + menus_[m].html + "\">" + Escape(menu_names_[m]) + "</a> (menu " +
            std::to_string(walk_.menus[m].number) + ")</li>\n";
  }
  html += "</ul>\n<h3>Pages</h3>\n<ul>\n";
  // The map runs by ascending page code, so this list is in code order and not in menu order. It
  // holds only file names, so the inner loop finds the page again for its title and kind.
  for (const auto& [code, names] : pages_) {
    for (const PageShot& page : walk_.pages) {
      if (page.code == code) {
        html += "<li><a href=\"" + names.html + "\">" + EscapePc(page.title) + "</a> (" +
                (page.is_review ? "review, " : "") + "page " + std::to_string(code) + ")</li>\n";
      }
    }
  }
  for (const TextShot& screen : walk_.screens) {
    // at() throws for a code without a name, so Name must have run over the same screens.
    html += "<li><a href=\"" + screens_.at(screen.code).html + "\">" + EscapePc(screen.title) +
            "</a> (text-mode screen, page " + std::to_string(screen.code) + ")</li>\n";
  }
  for (const AdvertShot& advert : walk_.adverts) {
    html += "<li><a href=\"" + adverts_.at(advert.argument).html + "\">" + EscapePc(advert.title) +
            "</a> (picture advert)</li>\n";
  }
  // These names are written out, not looked up, so they must agree with what is given to Add:
  // issue.html in WriteWholeIssue, manifest.json and SHA256SUMS in Build.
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

// which must be 0 to 3; it is not checked. PageContent and ReviewData both count through it, so
// the table and the structured data give the scores in the same order.
const std::pair<const char*, uint8_t> Archive::Score(const PageShot& page, int which) const {
  const std::pair<const char*, uint8_t> scores[] = {{"Playability", page.review.playability},
                                                    {"Graphics", page.review.graphics},
                                                    {"Originality", page.review.originality},
                                                    {"Sound", page.review.sound_score}};
  return scores[which];
}

// A page's text part, the same on its own page and on the whole issue's:
// the scores of a review and the lines.
std::string Archive::PageContent(const PageShot& page) const {
  std::string html;
  // An article has no scores and gets its lines alone.
  if (page.is_review) {
    html += "<table>\n<caption>Scores</caption>\n";
    for (int i = 0; i < 4; ++i) {
      const auto [name, value] = Score(page, i);
      html += "<tr><th scope=\"row\">" + std::string(name) + "</th><td>" + std::to_string(value) +
              " / 10</td><td class=\"bar\">" + ScoreBar(value) + "</td></tr>\n";
    }
    html += "</table>\n";
  }
  return html + PageLines(page);
}

// schema.org's Review of a review page, with its four scores as Ratings.
std::string Archive::ReviewData(const PageShot& page) const {
  // The ratings are joined with a comma before each one but the first, as JSON wants no trailing
  // comma.
  std::string ratings;
  for (int i = 0; i < 4; ++i) {
    const auto [name, value] = Score(page, i);
    ratings += std::string(i ? ",\n    " : "") +
               "{\"@type\": \"Rating\", \"reviewAspect\": " + Json(name) +
               ", \"ratingValue\": " + std::to_string(value) +
               ", \"worstRating\": 1, \"bestRating\": 10}";
  }
  // Titles and the reviewer's name go through Utf8 and then Json, which also escapes "<" so that
  // no title can end the script element around this data. The page's title names both the review
  // and the game reviewed.
  return "{\"@context\": \"https://schema.org\", \"@type\": \"Review\",\n  \"name\": " +
         Json(Utf8(page.title)) +
         ",\n  \"itemReviewed\": {\"@type\": \"VideoGame\", \"name\": " + Json(Utf8(page.title)) +
         "},\n  \"author\": {\"@type\": \"Person\", \"name\": " +
         Json(Utf8(page.review.reviewer.Str())) + "},\n  \"datePublished\": " + Json(kMonthIso) +
         ",\n  \"publisher\": {\"@type\": \"Organization\", \"name\": " + Json(kMagazine) +
         "},\n  \"reviewRating\": [\n    " + ratings + "]}";
}

// Gives an empty Link past either end, which stands for no neighbour. The bounds are tested before
// the index is formed because at is unsigned: with at 3 and step -1 the sum wraps round to 2, but
// with at 0 it would be a huge number.
Link Archive::LinkTo(const std::vector<const PageShot*>& sequence, size_t at, int step) const {
  if ((step < 0 && at == 0) || (step > 0 && at + 1 >= sequence.size())) return {};
  const PageShot& other = *sequence[at + step];
  return {Utf8(other.title), pages_.at(other.code).html};
}

void Archive::WritePage(size_t p) {
  const PageShot& page = walk_.pages[p];
  const Names& names = pages_.at(page.code);
  const Owner owner{Owner::Kind::kPage, page.code};
  const std::string title = Utf8(page.title);
  PageInfo info = InfoFor(title, Target::Kind::kPage, page.code);
  info.style = PageStyle(page);
  const std::vector<const PageShot*>& sequence = page.is_review ? reviews_ : articles_;
  // Compares addresses, which works because page is a reference to the very element that Name
  // stored a pointer to.
  const size_t at = size_t(std::find(sequence.begin(), sequence.end(), &page) - sequence.begin());
  info.sequence = page.is_review ? "review" : "article";
  // Previous and next stay within the page's own kind: reviews lead to reviews and articles to
  // articles.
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
  // Cutting the 5 characters of ".html" leaves the anchor, so "page-007-x.html" gives
  // "page-007-x". WriteWholeIssue forms its anchors the same way, and the two must stay alike.
  std::string html = PageStart(info) + ReachedFrom(Target::Kind::kPage, page.code) +
                     "<article id=\"" + names.html.substr(0, names.html.size() - 5) + "\">\n" +
                     PageContent(page) + "</article>\n";
  html += "<p><a href=\"text/" + names.stem + ".txt\">The text as a file</a> (UTF-8).</p>\n";
  html += "<h2>Screens</h2>\n";
  const int count = int(page.shots.size());
  for (int i = 0; i < count; ++i) {
    // Line numbers count from 1 and the last screen may be short: 50 lines at 20 to a screen give
    // 1 to 20, 21 to 40 and 41 to 50.
    const int first = 1 + i * page.lines_per_page;
    const int last = std::min<int>(int(page.lines.size()), first + page.lines_per_page - 1);
    // Pictures are numbered from 1, like the captions, while shots is indexed from 0.
    const std::string image = "images/page-" + names.stem + "-" + std::to_string(i + 1) + ".png";
    const std::string what = title + ", screen page " + std::to_string(i + 1) + " of " +
                             std::to_string(count) + ": lines " + std::to_string(first) + " to " +
                             std::to_string(last) + ".";
    Png(image, page.shots[i], what, owner);
    html += Figure(image, ShownLines(page, first, last),
                   "Screen page " + std::to_string(i + 1) + " of " + std::to_string(count) + ".");
  }
  Add("text/" + names.stem + ".txt", PageText(page), title, owner);
  Add(names.html, html + PageEnd(), title, owner);
}

// What a screen page shows, in words: its lines, from the first to the
// last that hold any text.
std::string Archive::ShownLines(const PageShot& page, int first, int last) {
  // first and last count from 1 and both belong to the range; last must not exceed the number of
  // lines, which WritePage ensures with its min.
  std::string from, to;
  for (int line = first; line <= last; ++line) {
    std::string text = Utf8(RemoveEscapes(page.lines[line - 1]));
    // For a line of nothing but spaces the search returns npos, and erasing that many characters
    // empties the text, so the line is skipped below.
    text.erase(0, text.find_first_not_of(' '));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) continue;
    if (from.empty()) from = text;
    to = text;
  }
  std::string alt = "The page viewer with lines " + std::to_string(first) + " to " +
                    std::to_string(last) + " of " + Utf8(page.title) + " over the backdrop";
  if (!from.empty()) alt += ", from \"" + from + "\"";
  // When only one line holds text, from and to are equal and it is quoted once; a screen without
  // text gets no quotation at all.
  if (!to.empty() && to != from) alt += " to \"" + to + "\"";
  return alt + ".";
}

void Archive::WriteWholeIssue() {
  PageInfo info;
  info.title = "The whole issue";
  info.description = "Every review and article of " + std::string(kMagazine) + " " +
                     std::string(kIssue) + " (" + std::string(kMonth) +
                     ") on one page, in menu order.";
  std::string toc = "<ol>\n", body;
  // Styles, table of contents and articles are gathered in one loop before PageStart is called,
  // because the head needs the styles of all the pages.
  for (const PageShot& page : walk_.pages) {
    const Names& names = pages_.at(page.code);
    const std::string id = names.html.substr(0, names.html.size() - 5);
    toc += "<li><a href=\"#" + id + "\">" + EscapePc(page.title) + "</a></li>\n";
    // The id and the space after it go before each selector, so one page's text colours do not
    // reach another's article.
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

}  // namespace archive
