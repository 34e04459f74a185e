#include "export/walk.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>

#include "content/article_data.h"
#include "content/page_viewer.h"
#include "embedded/files.h"
#include "host/headless.h"
#include "host/keys.h"
#include "host/read_file.h"
#include "menu/menu_loop.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "vga/balls.h"
#include "vga/font.h"
#include "vga/intro.h"
#include "vga/key_code.h"

namespace archive {
namespace {

constexpr int64_t kMs = 1'000'000;
// Machine time the program is given before the walk looks, generous for
// each kind of step (the walk costs little: machine time runs far faster
// than real time on the headless machine).
constexpr int kDialogueMs = 500;  // start-up to the input-device question
constexpr int kStartMs = 10000;   // start-up to the top menu: the intro and the fade-in
constexpr int kSettleMs = 1000;   // a key's effect: a menu redrawn, a page built and drawn
constexpr int kTurnMs = 500;      // a page turned
constexpr int kSortMs = 2000;     // "Sorting..." and the lists rebuilt from the index
constexpr int kFadeMs = 3000;     // back from the advert or the text screen, fades included
constexpr int64_t kLimitNs = 30 * 60'000 * kMs;

// Any key, to leave the advert and the text-mode screen.
constexpr KeyCode kAnyKey = ' ';
// The start-up's question, and the answer that keeps the pointer away.
constexpr std::string_view kInputQuestion = "[M]ouse [N]one";
constexpr KeyCode kAnswerNone = 'N';

// A step: after wait_ms of machine time, press key (unless 0); look (unless
// empty) look_ms after the key, or at once without one.
struct Step {
  int wait_ms = 0;
  KeyCode key = 0;
  std::function<void()> look;
  int look_ms = kSettleMs;
};

struct PendingSort {
  std::vector<KeyCode> path;  // from the top menu to the menu of the sort item
  KeyCode key = 0;
  uint8_t mode = 0;
  std::string title;
};

void Press(KeyCode code) {
  host::BiosKey key;
  if (code == kKeyEscape) {
    host::KeyByName("esc", key);
  } else if (code > 255) {
    key.scan = uint8_t(code - 255);
  } else {
    host::KeyForChar(uint8_t(code), key);
  }
  pc::PushKey(key.ascii, key.scan);
}

bool SameRows(const std::vector<MenuRow>& a, const std::vector<MenuRow>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].key != b[i].key || a[i].action != b[i].action ||
        a[i].argument != b[i].argument) {
      return false;
    }
  }
  return true;
}

void ReadTextScreen(TextShot& shot, int64_t now_ns) {
  const uint8_t* text = pc::MemPtr(pc::kTextSeg, 0);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      shot.cells[row][col][0] = text[(row * 80 + col) * 2];
      shot.cells[row][col][1] = text[(row * 80 + col) * 2 + 1];
    }
  }
  for (int i = 0; i < 16; ++i) {
    const std::array<uint8_t, 3> rgb = host::DacColour(pc::AttributeRegisters()[i]);
    for (int c = 0; c < 3; ++c) shot.colours[i][c] = rgb[c];
  }
  shot.text = host::TextLines();
  shot.shot = host::RenderDisplay(now_ns, false);
}

// Depth first from menu, the keys that lead to the menu holding an item of
// action, then that item's key.
bool KeysTo(uint8_t action, int menu, std::vector<KeyCode>& keys, std::vector<int>& seen) {
  if (std::find(seen.begin(), seen.end(), menu) != seen.end()) return false;
  seen.push_back(menu);
  for (int i = 1; i <= Menus[menu].ItemCount; ++i) {
    const MenuItem& item = Menus[menu].items[i];
    keys.push_back(item.key);
    if (item.action == action) return true;
    if (item.action == kActionSubmenu && KeysTo(action, item.argument, keys, seen)) return true;
    keys.pop_back();
  }
  return false;
}

bool SameImage(const host::Image& a, const host::Image& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

bool OneColour(const host::Image& image) {
  for (size_t i = 3; i < image.rgb.size(); ++i) {
    if (image.rgb[i] != image.rgb[i % 3]) return false;
  }
  return true;
}

class WalkHost : public pc::Host {
 public:
  explicit WalkHost(Walk& walk) : walk_(walk) {
    std::vector<Step> steps = {{kDialogueMs, 0, [this] { LookAtStartUp(); }},
                               {0, kAnswerNone, nullptr}};
    for (int t = kDialogueMs; t + kIntroFrameMs < kStartMs; t += kIntroFrameMs) {
      steps.push_back({kIntroFrameMs, 0, [this] { LookAtIntro(); }});
    }
    steps.push_back({kStartMs - kDialogueMs - int(steps.size() - 2) * kIntroFrameMs, 0,
                     [this] { SwitchBallsOff(); }});
    Then(std::move(steps));
  }

  int64_t Sync(int64_t& now_ns) override {
    now_ns_ = now_ns;
    while (!steps_.empty() && due_ns_ <= now_ns && error.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (step.key != 0) Press(step.key);
      if (step.key != 0 && step.look) {
        steps_.push_front({step.look_ms, 0, std::move(step.look)});
      } else if (step.look) {
        step.look();
      }
      if (!steps_.empty()) due_ns_ = now_ns + steps_.front().wait_ms * kMs;
    }
    if (error.empty() && now_ns >= kLimitNs) error = "the program did not end after the walk";
    if (!error.empty()) {
      pc::RequestQuit();
      return std::numeric_limits<int64_t>::max();
    }
    // With the steps done the program is on its way out: let it run.
    return steps_.empty() ? now_ns + 1000 * kMs : due_ns_;
  }

  std::string error;

 private:
  // Puts steps before all that is planned, in their order.
  void Then(std::vector<Step> steps) {
    steps_.insert(steps_.begin(), std::make_move_iterator(steps.begin()),
                  std::make_move_iterator(steps.end()));
    if (!steps_.empty()) due_ns_ = now_ns_ + steps_.front().wait_ms * kMs;
  }

  void LookAtStartUp() {
    if (pc::CurrentMode() != pc::VideoMode::kText ||
        host::TextLines().find(kInputQuestion) == std::string::npos) {
      error = "the start-up did not ask for the input device";
      return;
    }
    walk_.start_up.title = "Start-up";
    ReadTextScreen(walk_.start_up, now_ns_);
  }

  // The intro's frames: graphics shown, not a blank screen, not the last
  // frame again; none once the menu's background is in the frame buffer
  // (the intro draws nothing below row kIntroLowestRow).
  void LookAtIntro() {
    if (pc::CurrentMode() != pc::VideoMode::kGraphics) return;
    const uint8_t* frame_buffer = pc::MemPtr(pc::kFrameSeg, 0);
    for (int i = (kIntroLowestRow + 1) * 320; i < 200 * 320; ++i) {
      if (frame_buffer[i] != 0) return;
    }
    host::Image frame = host::RenderDisplay(now_ns_);
    if (OneColour(frame)) return;
    if (walk_.intro.empty() || !SameImage(frame, walk_.intro.back())) {
      walk_.intro.push_back(std::move(frame));
    }
  }

  void SwitchBallsOff() {
    std::vector<KeyCode> keys;
    std::vector<int> seen;
    if (BallsEnabled && !KeysTo(kActionToggleBalls, CurrentMenu, keys, seen)) {
      error = "the balls are on and no menu has their switch";
      return;
    }
    std::vector<Step> steps;
    for (KeyCode key : keys) steps.push_back({kSettleMs, key, nullptr});
    for (size_t i = 1; i < keys.size(); ++i) steps.push_back({kSettleMs, kKeyEscape, nullptr});
    steps.push_back({kSettleMs, 0, [this] {
                       if (BallsEnabled) error = "the ball switch did not turn the balls off";
                       LookAtTop("Top menu");
                     }});
    steps.push_back({0, 0, [this] { NextSort(); }});
    Then(std::move(steps));
  }

  void LookAtTop(std::string title) {
    if (walk_.module.empty()) {
      if (!host::ReadFile(pc::Config().directory / std::string(kModuleName), walk_.module) ||
          walk_.module.empty()) {
        error = "the program wrote no module";
      }
    }
    if (MenuDepth != 0) error = "the walk did not come back to the top menu";
    LookAtMenu(std::move(title), {}, -1, -1);
  }

  // The menu loop shows the menu reached by path (from row from_row of menu
  // from_menu, -1 for none).
  void LookAtMenu(std::string title, std::vector<KeyCode> path, int from_menu, int from_row) {
    if (from_menu >= 0 && CurrentMenu != walk_.menus[from_menu].rows[from_row].argument) {
      error = "a submenu item did not open its menu " + std::to_string(CurrentMenu) + " " +
              std::to_string(walk_.menus[from_menu].rows[from_row].argument) +
              " t=" + std::to_string(now_ns_ / kMs);
      return;
    }
    MenuShot shot;
    shot.number = CurrentMenu;
    shot.sort_mode = SortMode;
    shot.depth = MenuDepth;
    shot.title = std::move(title);
    const Menu& menu = Menus[CurrentMenu];
    for (int i = 1; i <= menu.ItemCount; ++i) {
      const MenuItem& item = menu.items[i];
      shot.rows.push_back({item.text.Str(), item.key, item.action, item.argument, {}});
    }
    int index = 0;
    while (index < int(walk_.menus.size()) && !(walk_.menus[index].number == shot.number &&
                                                SameRows(walk_.menus[index].rows, shot.rows))) {
      ++index;
    }
    if (from_menu >= 0) walk_.menus[from_menu].rows[from_row].target = {Target::Kind::kMenu, index};
    // Seen before: the caller's Escape leaves it again.
    if (index < int(walk_.menus.size())) return;
    if (const int group = StatisticsGroup()) {
      for (const std::string& line : GroupStatisticsLines(group)) shot.statistics.push_back(line);
    }
    shot.shot = host::RenderDisplay(now_ns_);
    walk_.menus.push_back(std::move(shot));

    std::vector<Step> steps;
    const std::vector<MenuRow>& rows = walk_.menus[index].rows;
    for (int r = 0; r < int(rows.size()); ++r) {
      const MenuRow& row = rows[r];
      Target& target = walk_.menus[index].rows[r].target;
      const std::string row_title = RowTitle(row.text);
      std::vector<KeyCode> row_path = path;
      row_path.push_back(row.key);
      switch (row.action) {
        case kActionSubmenu:
          steps.push_back(
              {kSettleMs, row.key, [=, this] { LookAtMenu(row_title, row_path, index, r); }});
          steps.push_back({kSettleMs, kKeyEscape, nullptr});
          break;
        case kActionPage:
        case kActionSizeTable:
        case kActionScoreTable: {
          const PageCode code = row.action == kActionPage        ? row.argument
                                : row.action == kActionSizeTable ? kSizeTablePage
                                                                 : kScoreTablePage;
          target = {Target::Kind::kPage, code};
          steps.push_back({kSettleMs, row.key, [=, this] { LookAtPage(code, row_title); }});
          steps.push_back({kSettleMs, kKeyEscape, nullptr});
          break;
        }
        case kActionTextScreen:
          target = {Target::Kind::kTextScreen, row.argument};
          steps.push_back({kSettleMs, row.key,
                           [=, this] { LookAtTextScreen(PageCode(row.argument), row_title); }});
          steps.push_back({0, kAnyKey, nullptr});
          steps.push_back({kFadeMs, 0, nullptr});
          break;
        case kActionPictureAdvert:
          target = {Target::Kind::kAdvert, row.argument};
          steps.push_back(
              {kSettleMs, row.key, [=, this] { LookAtAdvert(row.argument, row_title); }, kFadeMs});
          steps.push_back({0, kAnyKey, nullptr});
          steps.push_back({kFadeMs, 0, nullptr});
          break;
        case kActionSort:
          target = {Target::Kind::kTopAfterSort, row.argument};
          if (row.argument != SortMode) QueueSort({path, row.key, row.argument, row_title});
          break;
        case kActionToggleSound:
        case kActionToggleBalls:
          target = {Target::Kind::kSwitch, 0};
          break;
        default:
          break;
      }
    }
    Then(std::move(steps));
  }

  void LookAtPage(PageCode code, const std::string& title) {
    for (const PageShot& page : walk_.pages) {
      if (page.code == code) return;
    }
    PageShot page;
    page.code = code;
    page.is_review = !CurrentReview.game_name.Empty();
    page.title = page.is_review ? CurrentReview.game_name.Str() : title;
    for (int line = 1; line <= PageLineCount; ++line) page.lines.push_back(PageBuffer[line].Str());
    page.review = CurrentReview;
    page.lines_per_page = LinesPerPage;
    page.shots.push_back(host::RenderDisplay(now_ns_));
    // The viewer sets no colour of its own: the first line starts in the
    // colour the last text drawn left, the buttons' colour both before the
    // page (the menu's button) and now (the page's buttons).
    page.start_colour = CurrentTextColour;
    for (int d = 0; d < 10; ++d) page.text_colours[d] = host::DacColour(GlyphColourIndex(3, d));
    page.style2_colour = host::DacColour(kStyle2Shades[2]);
    const size_t index = walk_.pages.size();
    walk_.pages.push_back(std::move(page));
    // Turned as the viewer turns: while lines remain below the screen.
    std::vector<Step> steps;
    for (int top = 1; PageLineCount - top + 1 > LinesPerPage; top += LinesPerPage) {
      steps.push_back(
          {kTurnMs, kKeyPageDown,
           [this, index] { walk_.pages[index].shots.push_back(host::RenderDisplay(now_ns_)); },
           kTurnMs});
    }
    Then(std::move(steps));
  }

  void LookAtTextScreen(PageCode code, const std::string& title) {
    if (pc::CurrentMode() != pc::VideoMode::kText) {
      error = "a text-mode screen item did not switch to text mode";
      return;
    }
    for (const TextShot& screen : walk_.screens) {
      if (screen.code == code) return;
    }
    TextShot& screen = walk_.screens.emplace_back();
    screen.code = code;
    screen.title = title;
    ReadTextScreen(screen, now_ns_);
    if (const uint8_t* block = FindArticleBlock(code)) {
      const size_t length = size_t(block[0] | block[1] << 8);
      if (length >= 2) screen.source.assign(reinterpret_cast<const char*>(block + 2), length - 2);
    }
  }

  void LookAtAdvert(uint8_t argument, const std::string& title) {
    if (pc::CurrentMode() != pc::VideoMode::kGraphics) {
      error = "the picture advert is not on the screen";
      return;
    }
    for (const AdvertShot& advert : walk_.adverts) {
      if (advert.argument == argument) return;
    }
    walk_.adverts.push_back({argument, title, host::RenderDisplay(now_ns_)});
  }

  void QueueSort(PendingSort sort) {
    for (const PendingSort& known : sorts_) {
      if (known.mode == sort.mode) return;
    }
    sorts_.push_back(std::move(sort));
  }

  // At the top menu after a walk: the next sort mode not yet walked, or
  // Escape to the credits.
  void NextSort() {
    if (next_sort_ >= sorts_.size()) {
      Then({{kSettleMs, kKeyEscape, nullptr}});
      return;
    }
    const PendingSort sort = sorts_[next_sort_++];
    std::vector<Step> steps;
    for (KeyCode key : sort.path) steps.push_back({kSettleMs, key, nullptr});
    steps.push_back({kSettleMs, sort.key, nullptr});
    for (size_t i = 0; i < sort.path.size(); ++i) {
      steps.push_back({i == 0 ? kSortMs : kSettleMs, kKeyEscape, nullptr});
    }
    steps.push_back({kSettleMs, 0, [this, title = sort.title] {
                       if (SortMode != sorts_[next_sort_ - 1].mode) {
                         error = "a sort item did not change the sort mode";
                         return;
                       }
                       LookAtTop("Top menu after \"" + title + "\"");
                     }});
    steps.push_back({0, 0, [this] { NextSort(); }});
    Then(std::move(steps));
  }

  Walk& walk_;
  std::deque<Step> steps_;
  int64_t now_ns_ = 0;
  int64_t due_ns_ = 0;
  std::vector<PendingSort> sorts_;
  size_t next_sort_ = 0;
};

}  // namespace

std::string RowTitle(std::string_view text) {
  std::string title = RemoveEscapes(text);
  if (title.size() >= 3 && title[1] == ')' && title[2] == ' ') title.erase(0, 3);
  while (!title.empty() && title.back() == ' ') title.pop_back();
  while (!title.empty() && title.front() == ' ') title.erase(0, 1);
  return title;
}

bool WalkIssue(const pc::MachineConfig& machine, void (*program)(), Walk& walk,
               std::string& error) {
  WalkHost host(walk);
  pc::PowerOn(machine, &host);
  pc::TypeCommandLine("vok");
  const int code = pc::RunProgram(program);
  if (!host.error.empty()) {
    error = host.error;
    return false;
  }
  if (code != 0 || pc::CurrentMode() != pc::VideoMode::kText) {
    error = "the program did not end at its credits (exit code " + std::to_string(code) + ")";
    return false;
  }
  walk.credits.title = "Closing credits";
  ReadTextScreen(walk.credits, pc::Now());
  return true;
}

}  // namespace archive
