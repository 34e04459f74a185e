#pragma once
// The archive's pages, made from the walk and the heard music: every menu,
// page, text-mode screen and advert with its pictures and texts, the pages
// around the issue (start-up, intro, the whole issue, credits, about,
// music), and the manifest and sums of them all. Every file is named before
// any page is made, so that every link is known (pages.cpp: the names, the
// menus and the pages; screens.cpp: the text-mode screens, the advert and
// the pages around the issue).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "export/html.h"
#include "export/manifest.h"
#include "export/music.h"
#include "export/names.h"
#include "export/store.h"
#include "export/walk.h"

namespace archive {

class Archive {
 public:
  Archive(const Walk& walk, const Music& music) : walk_(walk), music_(music) { Name(); }

  // Every file of the archive, by path; false with the reason when a
  // picture could not be made.
  bool Build(std::vector<ArchiveFile>& files, std::string& error);

 private:
  struct Names {
    std::string html, stem;
  };

  void Add(std::string path, std::string bytes, std::string title, Owner owner = {});
  void Png(std::string path, const host::Image& image, std::string title, Owner owner = {});

  // The names and the links between the pages.
  void Name();
  int FirstMenuTo(Target::Kind kind, int index) const;
  std::vector<Link> TrailTo(int m) const;
  std::string Href(const Target& target) const;
  std::string ReachedFrom(Target::Kind kind, int index) const;
  PageInfo InfoFor(std::string title, Target::Kind kind, int index) const;

  // The menus and the pages.
  std::string MenuBody(size_t m) const;
  void WriteMenu(size_t m);
  std::string Contents() const;
  const std::pair<const char*, uint8_t> Score(const PageShot& page, int which) const;
  std::string PageContent(const PageShot& page) const;
  std::string ReviewData(const PageShot& page) const;
  Link LinkTo(const std::vector<const PageShot*>& sequence, size_t at, int step) const;
  void WritePage(size_t p);
  static std::string ShownLines(const PageShot& page, int first, int last);
  void WriteWholeIssue();

  // The text-mode screens, the advert and the pages around the issue.
  static constexpr int kColumnGap = 5;
  static std::string ScreenInWords(const TextShot& screen);
  std::string ScreenBody(const TextShot& screen, const std::string& stem, Owner owner,
                         const std::string& alt);
  static std::string BoardWords(const std::string& title);
  void WriteScreen(const TextShot& screen);
  void WriteAdvert(const AdvertShot& advert);
  void WriteTextPage(const TextShot& screen, const std::string& stem, std::string title,
                     std::string description, const std::string& intro, const std::string& alt);
  void WriteStartUp();
  void WriteIntro();
  void WriteCredits();
  void WriteAbout();
  void WriteMusic();

  const Walk& walk_;
  const Music& music_;
  std::vector<Entry> entries_;
  std::string error_;
  NameBook book_;
  std::vector<Names> menus_;
  std::vector<std::string> menu_names_;
  std::vector<int> parents_;
  std::map<int, Names> pages_, screens_, adverts_;
  std::vector<const PageShot*> reviews_, articles_;
};

}  // namespace archive
