// The page viewer: its keys, paging, buttons and click regions, the score
// bars, and the review extract, on the issue's tables and articles and on
// two small reviews.
#include "content/page_viewer.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/issue_files.h"
#include "content/page_builder.h"
#include "host/read_file.h"
#include "interaction_fixture.h"

namespace {

class Viewer : public Interaction {
 protected:
  void SetUp() override {
    Interaction::SetUp();
    UseMouse = false;
    // A review page has 16 header lines, its text and 3 closing lines:
    // review 0 has 31, review 1 30, review 2 27 and review 3 26.
    std::vector<ReviewRecord> records(4);
    records[0].game_name.Assign("Tunnel Fury");
    records[0].review_line_count = 12;
    records[0].playability = 8;
    records[0].graphics = 10;
    records[0].originality = 0;
    records[0].sound_score = 3;
    records[1].game_name.Assign("Hollow Spire");
    records[1].first_text_line = 12;
    records[1].review_line_count = 11;
    records[2].game_name.Assign("Fraction Castle");
    records[2].review_line_count = 8;
    records[3].game_name.Assign("Gambit Master Chess");
    records[3].review_line_count = 7;
    std::ofstream(dir / kIssueIndexName, std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()),
               std::streamsize(records.size() * sizeof(ReviewRecord)));
    std::string text;
    for (int i = 0; i < 23; ++i) {
      std::string line =
          "\xFA"
          "1Line " +
          std::to_string(i + 1) + " of the text";
      line.resize(kTextLineBytes, '\0');
      text += line;
    }
    std::ofstream(dir / kIssueTextName, std::ios::binary) << text;
  }

  // One screen as the key loop left it: the frame and the text colour.
  struct Shot {
    std::vector<uint8_t> frame;
    uint8_t colour = 0;
  };

  // Shows page `code` and feeds it the keys one at a time, from the moment
  // its buttons are up: each next key is given when the last one is taken
  // and its work done (drawing costs no machine time, so the host looks
  // only between keys). Before each key a mark goes on the screen, so that
  // a page that is not redrawn keeps it. Returns the screens before each
  // key; false in `finished` when the viewer did not return.
  std::vector<Shot> Feed(PageCode code, std::vector<std::pair<uint8_t, uint8_t>> keys,
                         bool& finished) {
    std::vector<Shot> shots;
    size_t next = 0;
    host.on_sync = [&] {
      const bool empty = pc::MemW(0x40, 0x1A) == pc::MemW(0x40, 0x1C);
      if (RegionCount == 0 || !empty || shots.size() > next) return;
      shots.push_back({FrameCopy(), CurrentTextColour});
      if (next == keys.size()) return;
      Frame()[5 * 320 + 300] = kMark;
      pc::PushKey(keys[next].first, keys[next].second);
      ++next;
    };
    RegionCount = 0;  // set again once the page and its buttons are drawn
    finished = Finishes([&] { ShowPage(code); });
    host.on_sync = nullptr;
    return shots;
  }

  // The screen `before` (with its mark) after the page is drawn again from
  // line `top`.
  static std::vector<uint8_t> Turned(const Shot& before, int top) {
    std::copy(before.frame.begin(), before.frame.end(), Frame());
    Frame()[5 * 320 + 300] = kMark;
    CurrentTextColour = before.colour;
    DrawPageLines(0, top);
    return FrameCopy();
  }
  static std::vector<uint8_t> Marked(const Shot& before) {
    std::vector<uint8_t> frame = before.frame;
    frame[5 * 320 + 300] = kMark;
    return frame;
  }

  static constexpr uint8_t kMark = 0xEE;
};

// True when the line has a character to draw beside spaces and escapes.
bool HasInk(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(line[i]);
    if (ch == 0xFA || ch == 0xFB) {
      ++i;
    } else if (ch != ' ') {
      return true;
    }
  }
  return false;
}

constexpr std::pair<uint8_t, uint8_t> kEsc{27, 1}, kUp{0, 72}, kPageUp{0, 73}, kDown{0, 80},
    kPageDown{0, 81};

TEST_F(Viewer, QuitKeys) {
  for (const auto& key : {kEsc, std::pair<uint8_t, uint8_t>{'Q', 16}, {'q', 16}, {0, 16}}) {
    bool finished = false;
    Feed(kSizeTablePage, {key}, finished);
    EXPECT_TRUE(finished) << int(key.first) << "," << int(key.second);
    EXPECT_FALSE(pc::KeyPressed());
  }
}

TEST_F(Viewer, OtherKeysAreReadAndIgnored) {
  bool finished = false;
  const auto shots =
      Feed(kSizeTablePage, {{'x', 45}, {0, 59}, {'E', 18}, {0, 18}, {'1', 2}, kEsc}, finished);
  ASSERT_TRUE(finished);
  ASSERT_EQ(shots.size(), 6u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i].frame, Marked(shots[i - 1])) << i;
  EXPECT_FALSE(std::filesystem::exists(dir / "Tunnel_F.rev"));
}

TEST_F(Viewer, PagingByLinesPerPage) {
  const struct {
    PageCode code;
    int lines, per_page;
    std::vector<std::pair<uint8_t, uint8_t>> keys;
    std::vector<int> tops;  // after each key but the last; 0: nothing drawn
  } cases[] = {
      {kSizeTablePage, 44, 26, {kUp, kDown, kPageDown, kPageUp, kUp, kEsc}, {0, 27, 0, 1, 0}},
      {kScoreTablePage, 44, 26, {kPageDown, kUp, kEsc}, {27, 1}},
      {103,
       90,
       29,
       {kDown, kDown, kPageDown, kDown, kUp, kPageUp, kUp, kUp, kEsc},
       {30, 59, 88, 0, 59, 30, 1, 0}},
      {100, 28, 29, {kDown, kPageUp, kEsc}, {0, 0}},
      {1, 30, 26, {kPageDown, kDown, kUp, kEsc}, {27, 0, 1}},
      {2, 27, 26, {kDown, kDown, kUp, kEsc}, {27, 0, 1}},
      {3, 26, 26, {kDown, kPageDown, kEsc}, {0, 0}},
  };
  for (const auto& c : cases) {
    bool finished = false;
    const auto shots = Feed(c.code, c.keys, finished);
    ASSERT_TRUE(finished) << int(c.code);
    EXPECT_EQ(PageLineCount, c.lines) << int(c.code);
    EXPECT_EQ(LinesPerPage, c.per_page) << int(c.code);
    ASSERT_EQ(shots.size(), c.keys.size()) << int(c.code);
    // The first screen page shows its lines and no more: the last one is
    // drawn where it has ink, and the backdrop below it is bare.
    const int shown = std::min(c.lines, c.per_page);
    if (HasInk(PageBuffer[shown].View())) {
      int ink = 0;
      for (int y = 10 + 6 * (shown - 1); y <= 10 + 6 * shown; ++y)
        for (int x = 0; x < 320; ++x) ink += shots[0].frame[y * 320 + x] != 51 + y / 4;
      EXPECT_GT(ink, 0) << int(c.code);
    }
    const int bottom = c.code <= kMaxReviewNumber ? 167 : 187;
    for (int y = 10 + 6 * shown + 1; y <= bottom; ++y) {
      for (int x = 0; x < 320; ++x) {
        ASSERT_EQ(shots[0].frame[y * 320 + x], 51 + y / 4) << int(c.code) << " " << x << "," << y;
      }
    }
    for (size_t i = 0; i < c.tops.size(); ++i) {
      const std::vector<uint8_t> want =
          c.tops[i] == 0 ? Marked(shots[i]) : Turned(shots[i], c.tops[i]);
      EXPECT_TRUE(shots[i + 1].frame == want) << int(c.code) << " key " << i;
      // A review's turn keeps its score bars and labels.
      if (c.code <= kMaxReviewNumber) {
        EXPECT_EQ(shots[i + 1].frame[170 * 320 + 80], 21) << int(c.code) << " key " << i;
      }
    }
  }
}

TEST_F(Viewer, ButtonsAndClickRegionsByLineCountAndReview) {
  using R = ClickRegion;
  const struct {
    PageCode code;
    std::vector<ClickRegion> regions;
  } cases[] = {
      {0,  // a 31-line review
       {R{8, 191, 54, 199, 327}, R{68, 191, 126, 199, 335}, R{140, 191, 168, 199, 27},
        R{183, 191, 249, 199, 273}}},
      {kSizeTablePage,
       {R{8, 191, 54, 199, 327}, R{68, 191, 126, 199, 335}, R{140, 191, 168, 199, 27}}},
      {1, {R{8, 191, 36, 199, 27}, R{50, 191, 116, 199, 273}}},  // a 30-line review
      {100, {R{8, 191, 36, 199, 27}}},                           // a 28-line article
  };
  for (const auto& c : cases) {
    for (ClickRegion& r : ClickRegions) r = ClickRegion{1, 2, 3, 4, 5};
    RegionCount = 30;
    bool finished = false;
    Feed(c.code, {kEsc}, finished);
    ASSERT_TRUE(finished);
    ASSERT_EQ(RegionCount, c.regions.size()) << int(c.code);
    for (int i = 1; i <= 30; ++i) {
      const ClickRegion want = i <= RegionCount ? c.regions[i - 1] : ClickRegion{};
      const ClickRegion& got = ClickRegions[i];
      EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                  got.bottom == want.bottom && got.code == want.code)
          << int(c.code) << " region " << i;
    }
  }
}

TEST_F(Viewer, ExtractOnlyOnAReview) {
  const struct {
    PageCode code;
    std::pair<uint8_t, uint8_t> key;
    const char* file;
  } cases[] = {
      {0, {'E', 18}, "Tunnel_F.rev"}, {0, {'e', 18}, "Tunnel_F.rev"},
      {1, {0, 18}, "Hollow_S.rev"},   {kSizeTablePage, {'E', 18}, nullptr},
      {103, {0, 18}, nullptr},
  };
  for (const auto& c : cases) {
    const auto extracts = [this] {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != kIssueIndexName && name != kIssueTextName) files.push_back(entry.path());
      }
      return files;
    };
    for (const auto& file : extracts()) std::filesystem::remove(file);
    bool finished = false;
    Feed(c.code, {c.key, kEsc}, finished);
    ASSERT_TRUE(finished);
    EXPECT_EQ(extracts().size(), c.file != nullptr ? 1u : 0u) << int(c.code);
    if (c.file != nullptr) {
      EXPECT_TRUE(std::filesystem::exists(dir / c.file)) << c.file;
    }
  }
}

TEST_F(Viewer, TheExtractHasNoEscapesAndSignalsWithSoundOn) {
  SoundOn = true;
  bool finished = false;
  Feed(0, {{'E', 18}, kEsc}, finished);
  ASSERT_TRUE(finished);
  std::string bytes;
  ASSERT_TRUE(host::ReadFile(dir / "Tunnel_F.rev", bytes));
  EXPECT_EQ(bytes.find('\xFA'), std::string::npos);
  EXPECT_EQ(bytes.find('\xFB'), std::string::npos);
  EXPECT_NE(bytes.find("Line 12 of the text\r\n\r\nReview Time: "), std::string::npos);
  EXPECT_EQ(host.Frequencies(), (std::vector<uint16_t>{1000, 0, 500, 0}));
  ASSERT_EQ(host.tones.size(), 4u);
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(double(host.tones[i].ns - host.tones[i - 1].ns), 100e6, 1e6) << i;
}

TEST_F(Viewer, ClicksOnTheButtonsAndAKeyInTheSamePass) {
  UseMouse = true;
  // Held on "Page Down": every pass would turn the page, but the key of the
  // first pass wins and quits before any turn.
  MovePointer(90, 190);
  pc::SetMouseButtons(1);
  bool finished = false;
  const auto shots = Feed(kSizeTablePage, {kEsc}, finished);
  ASSERT_TRUE(finished);
  ASSERT_EQ(shots.size(), 1u);
  for (int y = 0; y < 188; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(Frame()[y * 320 + x], y == 5 && x == 300 ? kMark : shots[0].frame[y * 320 + x]);

  // Held on "Quit": the viewer returns by itself.
  MovePointer(150, 190);
  EXPECT_TRUE(Finishes([] { ShowPage(kSizeTablePage); }));
}

TEST_F(Viewer, ScoreBars) {
  const struct {
    uint8_t value;
    int filled;  // columns x + 1 .. x + filled
  } cases[] = {{0, 0}, {1, 6}, {10, 69}, {11, 0}, {255, 0}};
  const int x = 80, y = 170;
  for (const auto& c : cases) {
    std::fill(Frame(), Frame() + 64000, uint8_t(7));
    DrawScoreBar(x, y, c.value);
    for (int py = y - 1; py <= y + 6; ++py) {
      for (int px = x - 1; px <= x + 71; ++px) {
        uint8_t want = 7;
        if (px < x || px > x + 70 || py < y || py > y + 5) {
          want = 7;
        } else if (px == x || px == x + 70 || py == y || py == y + 5) {
          want = 21;
        } else if (px - x <= c.filled) {
          want = uint8_t(30 - (px - x) / 7);
        }
        ASSERT_EQ(Frame()[py * 320 + px], want) << int(c.value) << " at " << px << "," << py;
      }
    }
  }
  DrawScoreBar(x, y, 10);
  EXPECT_EQ(Frame()[(y + 1) * 320 + x + 1], 30);
  EXPECT_EQ(Frame()[(y + 1) * 320 + x + 6], 30);
  EXPECT_EQ(Frame()[(y + 1) * 320 + x + 63], 21);
  EXPECT_EQ(Frame()[(y + 4) * 320 + x + 69], 21);
}

TEST_F(Viewer, AReviewShowsItsFourScoreBars) {
  bool finished = false;
  Feed(0, {kEsc}, finished);
  ASSERT_TRUE(finished);
  const struct {
    int x, y, filled;
  } bars[] = {{80, 170, 55}, {80, 180, 69}, {230, 170, 0}, {230, 180, 20}};
  for (const auto& b : bars) {
    EXPECT_EQ(Frame()[b.y * 320 + b.x], 21);
    EXPECT_EQ(Frame()[(b.y + 2) * 320 + b.x + 70], 21);
    if (b.filled < 69) {
      const uint8_t inside = Frame()[(b.y + 2) * 320 + b.x + b.filled + 1];
      EXPECT_TRUE(inside < 21 || inside > 30) << b.x << "," << b.y;  // the backdrop
    }
    if (b.filled > 0) {
      EXPECT_EQ(Frame()[(b.y + 2) * 320 + b.x + b.filled], 30 - b.filled / 7);
    }
  }
}

}  // namespace
