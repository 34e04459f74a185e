// Headless tours of the whole magazine: what a reader sees and gets.
#include "tour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command.h"
#include "host/read_file.h"

namespace fs = std::filesystem;

namespace {

// A row of shaded menu text at item i: its middle glyph row is index 21,
// red 63.
bool MenuRowDrawn(const Picture& p, int item) {
  const int y = 20 + 6 * (item - 1) + 3;
  for (int x = 11; x < 200; ++x) {
    if (p.Is(x, y, 255, 0, 0)) return true;
  }
  return false;
}

// The top edge of a button (row 189) is white, index 32; this tells which
// buttons a page has.
bool ButtonEdgeAt(const Picture& p, int x) {
  return p.Is(x, 189, 255, 255, 255);
}

std::string FileText(const fs::path& path) {
  std::string text;
  host::ReadFile(path, text);
  return text;
}

constexpr const char* kSignatureLine = "C:\\VOK>\u00B7\u00B7V\u00B7O\u00B7K\u00B7\u00B7";

TEST(Tour, StartUpWithMouseAndCardAsksForTheInputDevice) {
  const TourResult t = RunTour("startup-mouse",
                               "wait 300\nshot prompt\nkey x\nkey up\nkey f1\nkey 5\nwait 300\n"
                               "shot waiting\nkey M\nwait 1\nshot chosen\n");
  EXPECT_EQ(t.exit_code, 0);
  const std::vector<std::string> prompt = t.Lines("prompt");
  ASSERT_GE(prompt.size(), 7u);
  EXPECT_EQ(prompt[0], "C:\\VOK>vok");
  EXPECT_EQ(prompt[1], "");
  EXPECT_EQ(prompt[2], "Soundblaster detected.");
  EXPECT_EQ(prompt[3], "Mouse detected.");
  EXPECT_EQ(prompt[4], "");
  EXPECT_EQ(prompt[5], "Use:  [M]ouse [N]one");
  const std::vector<std::string> waiting = t.Lines("waiting"), chosen = t.Lines("chosen");
  ASSERT_EQ(waiting.size(), 25u);
  ASSERT_EQ(chosen.size(), 25u);
  EXPECT_EQ(waiting[6], "");  // other keys leave the prompt waiting
  EXPECT_EQ(chosen[6], "Please wait...");
}

TEST(Tour, StartUpWithoutMouseOrCardAsksNothing) {
  // Without a prompt the text is up only for the few milliseconds before
  // the mode set.
  const TourResult t = RunTour("startup-bare", "wait 10\nshot console\nwait 10000\nshot menu\n",
                               "--no-mouse-driver --no-sound-card");
  EXPECT_EQ(t.exit_code, 0);
  const std::vector<std::string> lines = t.Lines("console");
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Soundblaster not detected.");
  EXPECT_EQ(lines[3], "Mouse not detected.");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "Please wait...");
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "menu"), 1));
  EXPECT_EQ(fs::file_size(t.dir / "card.wav"), 44u);  // no card, no samples
}

TEST(Tour, EveryMenuAndEscapeBackUpThenQuit) {
  const TourResult t =
      RunTour("menus", ToTopMenu() +
                           "shot top\nkey 1\nwait 300\nshot groups\nkey 1\nwait 300\n"
                           "shot group1\nkey esc\nwait 300\nkey esc\nwait 300\n"
                           "key 2\nwait 300\nshot boards\nkey esc\nwait 300\n"
                           "key 3\nwait 300\nshot articles\nkey esc\nwait 300\n"
                           "key 4\nwait 300\nkey 3\nkey 4\nwait 300\nshot scoring\n"
                           "key esc\nwait 300\nkey 5\nwait 300\nshot options\n"
                           "key esc\nwait 300\nshot top_again\nkey esc\nwait 3000\n");
  EXPECT_EQ(t.exit_code, 0);
  const struct {
    const char* shot;
    int rows;
  } menus[] = {{"top", 5},     {"groups", 14}, {"boards", 2},   {"articles", 6},
               {"scoring", 2}, {"options", 4}, {"top_again", 5}};
  for (const auto& m : menus) {
    const Picture p = ReadShot(t, m.shot);
    ASSERT_EQ(p.width, 320) << m.shot;
    EXPECT_TRUE(MenuRowDrawn(p, m.rows)) << m.shot;
    EXPECT_FALSE(MenuRowDrawn(p, m.rows + 1)) << m.shot;
  }
  // The group list shows its statistics lines (grey labels at y = 100).
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "group1"), 1));
  // Quit: credits, the data files removed, the signature at the prompt.
  for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) EXPECT_FALSE(t.Exists(name));
  const std::vector<std::string> final_lines = t.Lines("final");
  std::string last;
  for (const std::string& l : final_lines) {
    if (!l.empty()) last = l;
  }
  EXPECT_EQ(last, kSignatureLine);
  EXPECT_NE(t.Text("final").find("Issue #6"), std::string::npos);
}

TEST(Tour, ReviewPagesByKeysAndClicksAndExtracts) {
  const TourResult t = RunTour(
      "review", ToTopMenu('m') +
                    "mouse 100 195\nkey 1\nwait 300\nkey 1\nwait 300\nkey 1\nwait 500\nshot page1\n"
                    "key pgdn\nwait 300\nshot page2\nkey up\nwait 300\nshot page1again\n"
                    "click 100 195\nwait 300\nshot page2click\nkey e\nwait 1200\n"
                    "click 210 195\nwait 1200\nkey q\nwait 300\nshot back\n");
  EXPECT_EQ(t.exit_code, 0);
  const Picture p1 = ReadShot(t, "page1"), p2 = ReadShot(t, "page2"),
                again = ReadShot(t, "page1again");
  EXPECT_NE(p1.rgb, p2.rgb);
  // A review of more than 30 lines: the paging buttons and "Extract".
  EXPECT_TRUE(ButtonEdgeAt(p1, 50));
  EXPECT_TRUE(ButtonEdgeAt(p1, 200));
  EXPECT_EQ(p1.rgb, again.rgb);
  EXPECT_EQ(p2.rgb, ReadShot(t, "page2click").rgb);
  // The extract: name from the first eight characters, lines without escapes.
  ASSERT_TRUE(t.Exists("Tunnel_F.rev"));
  const std::string rev = FileText(t.dir / "Tunnel_F.rev");
  EXPECT_EQ(rev.substr(0, 23), "Game Name:Tunnel Fury\r\n");
  EXPECT_NE(rev.find("\r\nGame Type: Action/Arcade\r\n"), std::string::npos);
  EXPECT_NE(rev.find("\r\nReviewed By: Gutterball\r\n"), std::string::npos);
  EXPECT_EQ(rev.find('\xFA'), std::string::npos);
  EXPECT_EQ(rev.find('\xFB'), std::string::npos);
  // Two extracts, each signalled with 1000 Hz then 500 Hz.
  const std::string tones = FileText(t.dir / "speaker.txt");
  size_t n = 0;
  for (size_t at = tones.find(" 1000 "); at != std::string::npos; at = tones.find(" 1000 ", at + 1))
    ++n;
  EXPECT_GE(n, 2u);
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "back"), 1));
}

TEST(Tour, StatisticsArticlesAdvertAndBoardScreen) {
  const TourResult t = RunTour(
      "pages", ToTopMenu('m') +
                   "key 4\nwait 300\nkey 2\nwait 500\nshot sizes\nkey pgdn\nwait 300\nshot sizes2\n"
                   "key esc\nwait 300\nkey esc\nwait 300\nkey 3\nwait 300\n"
                   "key 1\nwait 400\nshot editor\nkey esc\nwait 300\nkey 2\nwait 400\nkey esc\n"
                   "wait 300\nkey 3\nwait 400\nkey esc\nwait 300\nkey 4\nwait 400\nkey esc\n"
                   "wait 300\nkey 5\nwait 400\nkey esc\nwait 300\nkey 6\nwait 400\nshot fakes\n"
                   "key esc\nwait 300\nkey esc\nwait 300\nkey 2\nwait 300\nkey 1\nwait 1500\n"
                   "shot advert\nkey up\nwait 1000\nshot advert_left\nkey 1\nwait 1500\n"
                   "click 160 100\nwait 1000\nkey 2\nwait 2000\nshot bbs\nkey x\nwait 1000\n"
                   "shot boards_again\n");
  EXPECT_EQ(t.exit_code, 0);
  const Picture sizes = ReadShot(t, "sizes"), editor = ReadShot(t, "editor");
  EXPECT_NE(sizes.rgb, ReadShot(t, "sizes2").rgb);
  // 44 lines: "Page Up", "Page Down", "Quit" and no "Extract".
  EXPECT_TRUE(ButtonEdgeAt(sizes, 50));
  EXPECT_TRUE(ButtonEdgeAt(sizes, 150));
  EXPECT_FALSE(ButtonEdgeAt(sizes, 200));
  // The editor's 28 lines: only "Quit" (x 8..36).
  EXPECT_TRUE(ButtonEdgeAt(editor, 30));
  EXPECT_FALSE(ButtonEdgeAt(editor, 50));
  const Picture advert = ReadShot(t, "advert");
  ASSERT_EQ(advert.width, 320);
  for (int x = 0; x < 320; ++x)
    ASSERT_TRUE(advert.Is(x, 199, 0, 0, 0)) << x;  // its last row is black
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "advert_left"), 2));
  const Picture bbs = ReadShot(t, "bbs");
  EXPECT_EQ(bbs.width, 720);
  EXPECT_NE(t.Text("bbs").find("555-0147"), std::string::npos);
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "boards_again"), 2));
}

// "Page Down" pressed for a tenth of a second turns one page, as its key
// does; held for a second and a half it pages on to the end. In the menus
// the same press of "2) BBS Adverts" opens the boards' menu and no more.
TEST(Tour, AClickActsOnceAHoldRepeats) {
  std::string pages = "key pgdn\nwait 300\nshot second\n";
  for (int n = 0; n < 8; ++n) pages += "key pgdn\nwait 300\n";
  pages += "shot last\n";
  for (int n = 0; n < 9; ++n) pages += "key pgup\nwait 300\n";
  const TourResult t = RunTour(
      "hold", ToTopMenu('m') +
                  "mouse 100 195\nkey 1\nwait 300\nkey 1\nwait 300\nkey 1\nwait 500\n" + pages +
                  "press\nwait 100\nrelease\nwait 300\nshot clicked\nkey pgup\nwait 300\n" +
                  "press\nwait 1500\nrelease\nwait 300\nshot held\nkey esc\nwait 300\n" +
                  "key esc\nwait 300\nkey esc\nwait 300\nmouse 20 29\npress\nwait 100\n" +
                  "release\nwait 1000\nshot boards\n");
  const Picture second = ReadShot(t, "second"), last = ReadShot(t, "last");
  ASSERT_NE(second.rgb, last.rgb);
  EXPECT_EQ(ReadShot(t, "clicked").rgb, second.rgb);
  EXPECT_EQ(ReadShot(t, "held").rgb, last.rgb);
  const Picture boards = ReadShot(t, "boards");
  EXPECT_EQ(boards.width, 320);
  EXPECT_FALSE(t.Exists("boards.txt"));
  EXPECT_TRUE(MenuRowDrawn(boards, 2));
  EXPECT_FALSE(MenuRowDrawn(boards, 3));
}

TEST(Tour, SoundBallsAndSorting) {
  const TourResult t =
      RunTour("options",
              ToTopMenu() +
                  "key 5\nwait 300\nkey 1\nwait 2000\nkey 1\nwait 300\nkey 2\nwait 500\n"
                  "shot no_balls\nkey 4\nwait 300\nkey esc\nwait 300\nkey 1\nwait 300\nshot types\n"
                  "key esc\nwait 300\nkey 5\nwait 300\nkey 3\nwait 300\nkey esc\nwait 300\n"
                  "key 1\nwait 300\nshot groups\n");
  EXPECT_EQ(t.exit_code, 0);
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "types"), 9));  // nine types: "A) Other" is hidden
  EXPECT_FALSE(MenuRowDrawn(ReadShot(t, "types"), 10));
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "groups"), 14));
  // Sound off: the card receives zeros for two seconds.
  const std::string wav = FileText(t.dir / "card.wav");
  ASSERT_GT(wav.size(), 44u + 47000u);
  size_t zeros = 0, longest = 0;
  for (size_t i = 44; i < wav.size(); ++i) {
    zeros = wav[i] == 0 ? zeros + 1 : 0;
    longest = std::max(longest, zeros);
  }
  EXPECT_GT(longest, 9000u);
}

// vok --place (for vok-kit preview): the run starts at the menu the file
// names, with its answer for the input device and without the intro, and
// leaves there the menu the reader was in.
TEST(Tour, APlaceFileStartsAtItsMenuAndKeepsTheReaders) {
  const TourResult t = RunTour("place", "wait 2000\nshot start\nkey esc\nwait 300\n",
                               "--no-sound-card --place place.txt", [](const fs::path& dir) {
                                 std::ofstream(dir / "place.txt")
                                     << "sort 2, menus 1 8 9, mouse 0\n";
                               });
  EXPECT_EQ(t.exit_code, 0);
  // Menu 9 sorted by type: the first type's releases, two seconds in.
  EXPECT_TRUE(MenuRowDrawn(ReadShot(t, "start"), 1));
  EXPECT_EQ(FileText(t.dir / "place.txt"), "sort 2, menus 1 8, mouse 0\n");
  // Without the file the run is the magazine's own, and writes it.
  const TourResult fresh =
      RunTour("place-fresh", ToTopMenu('m') + "key 5\nwait 300\n", "--place place.txt");
  EXPECT_EQ(FileText(fresh.dir / "place.txt"), "sort 1, menus 1 4, mouse 1\n");
}

TEST(Tour, DataFileThatCannotBeWrittenGivesTheRunTimeReport) {
  const TourResult t = RunTour("readonly", "wait 1000\n", "",
                               [](const fs::path& dir) { fs::create_directory(dir / "vok.snd"); });
  EXPECT_EQ(t.exit_code, 5);
  EXPECT_NE(t.Text("final").find("Runtime error 5 at "), std::string::npos);
}

// A link under a data file's name is not followed: the file it leads to
// keeps its bytes.
TEST(Tour, DataFileThatIsALinkGivesTheRunTimeReport) {
  const TourResult t = RunTour("link", "wait 1000\n", "", [](const fs::path& dir) {
    std::ofstream(dir / "kept.txt") << "keep";
    fs::create_symlink("kept.txt", dir / "vok.snd");
  });
  EXPECT_EQ(t.exit_code, 5);
  EXPECT_NE(t.Text("final").find("Runtime error 5 at "), std::string::npos);
  EXPECT_EQ(FileText(t.dir / "kept.txt"), "keep");
}

TEST(Tour, MusicFileMissingEndsWithOne) {
  const TourResult t = RunTour("nosnd", "wait 200\ndelete vok.snd\nkey n\nwait 1000\n");
  EXPECT_EQ(t.exit_code, 1);  // the report ends with the stop's own code
  const std::string text = t.Text("final");
  EXPECT_NE(text.find("Our apologies, an error has occured.  Please contact a VOK member with the"),
            std::string::npos);
  EXPECT_NE(text.find("  Runtime Error 1 at 0:0"), std::string::npos);
  EXPECT_EQ(text.find("vok.snd not found!"), std::string::npos);  // the mode set cleared it
}

TEST(Tour, DataFileMissingAtTheEnd) {
  const TourResult t = RunTour("missing", ToTopMenu() + "delete vok.snd\nkey esc\nwait 3000\n");
  EXPECT_EQ(t.exit_code, 2);
  const std::string text = t.Text("final");
  const size_t at = text.find("  Runtime Error 2 at ");
  ASSERT_NE(at, std::string::npos);
  // The report's line on stderr too, and the other files gone after it.
  EXPECT_EQ(FileText(t.dir / "stderr.txt"),
            "vok: " + text.substr(at + 2, text.find('\n', at) - at - 2) +
                "\nvok: vok.snd was already gone\n");
  EXPECT_FALSE(t.Exists("vokissue.idx"));
  EXPECT_FALSE(t.Exists("vokissue.txt"));
}

// The reader asked to leave: what is still there goes, one line says what
// was already gone, and the screen shows no report.
TEST(Tour, QuitThatFindsADataFileGone) {
  const TourResult t = RunTour("quitgone", ToTopMenu() + "delete vokissue.idx\nwait 100\n");
  EXPECT_EQ(t.exit_code, 0);
  for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) EXPECT_FALSE(t.Exists(name));
  EXPECT_EQ(FileText(t.dir / "stderr.txt"), "vok: vokissue.idx was already gone\n");
  EXPECT_EQ(t.Text("final").find("Runtime"), std::string::npos);
}

TEST(Tour, ExtractThatCannotBeWritten) {
  const TourResult t =
      RunTour("noextract",
              ToTopMenu() +
                  "key 1\nwait 300\nkey 1\nwait 300\nkey 1\nwait 500\nkey e\n"
                  "wait 1000\n",
              "", [](const fs::path& dir) { fs::create_directory(dir / "Tunnel_F.rev"); });
  EXPECT_EQ(t.exit_code, 5);
  EXPECT_NE(t.Text("final").find("  Runtime Error 5 at "), std::string::npos);
}

TEST(Tour, QuitFromOutsideCleansUp) {
  // The script ends in the middle of a review page: the host asks to quit.
  const TourResult t =
      RunTour("outside", ToTopMenu() + "key 1\nwait 300\nkey 1\nwait 300\nkey 1\nwait 500\n");
  EXPECT_EQ(t.exit_code, 0);
  for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) EXPECT_FALSE(t.Exists(name));
  EXPECT_EQ(t.Text("final").find("Runtime"), std::string::npos);
  EXPECT_EQ(FileText(t.dir / "stderr.txt"), "");
}

// An extraction that fails part-way ends with the run-time's line, on the
// screen and on stderr, and takes the files it wrote with it.
TEST(Tour, ExtractionThatFailsPartWayLeavesNothing) {
  const TourResult t = RunTour("extract-partway", "wait 1000\n", "", [](const fs::path& dir) {
    fs::create_directory(dir / "vokissue.txt");
  });
  EXPECT_EQ(t.exit_code, 5);
  const std::vector<std::string> lines = t.Lines("final");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].find("Runtime error 5 at "), 0u) << lines[1];
  EXPECT_EQ(FileText(t.dir / "stderr.txt"), "vok: " + lines[1] + "\n");
  EXPECT_FALSE(t.Exists("vok.snd"));
  EXPECT_FALSE(t.Exists("vokissue.idx"));
  EXPECT_TRUE(fs::is_directory(t.dir / "vokissue.txt"));  // not the run's to remove
}

// The terminal closed (SIGHUP), like SIGINT and SIGTERM, is a quit: the data
// files go, the final screen is written, the exit code is 0.
TEST(Tour, SignalsFromOutsideQuitCleanly) {
  for (const char* signal : {"HUP", "INT", "TERM"}) {
    const fs::path dir = TourFolder("signal-" + std::string(signal));
    std::ofstream(dir / "tour.script") << "wait 100000000\n";
    // Waits (at most 60 s) until the magazine runs with its files written.
    const std::string command = "cd '" + dir.string() + "' && ('" + VOK_PROGRAM +
                                "' --headless --script tour.script 2>stderr.txt & pid=$!; n=0; "
                                "while [ ! -e vokissue.txt ] && [ $n -lt 600 ]; do sleep 0.1; "
                                "n=$((n+1)); done; sleep 0.2; kill -" +
                                signal + " $pid; wait $pid; echo $?)";
    int code = -1;
    const std::string said = RunCommand(command, &code);
    EXPECT_EQ(said, "0\n") << signal;
    for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) {
      EXPECT_FALSE(fs::exists(dir / name)) << signal << " " << name;
    }
    EXPECT_TRUE(fs::exists(dir / "final.png")) << signal;
    EXPECT_EQ(FileText(dir / "stderr.txt"), "") << signal;
  }
}

// A closed standard error (a pipe whose reader is gone) does not end the
// run when the magazine has something to say there.
TEST(Tour, ClosedStandardErrorDoesNotEndTheRun) {
  const fs::path dir = TourFolder("closed-stderr");
  std::ofstream(dir / "tour.script") << ToTopMenu() << "delete vokissue.idx\nwait 100\n";
  const std::string command = "cd '" + dir.string() + "' && { ('" + VOK_PROGRAM +
                              "' --headless --script tour.script; echo $? >code.txt) 2>&1 "
                              ">/dev/null | true; }";
  RunCommand(command);
  EXPECT_EQ(FileText(dir / "code.txt"), "0\n");
  EXPECT_TRUE(fs::exists(dir / "final.png"));
  for (const char* name : {"vok.snd", "vokissue.idx", "vokissue.txt"}) {
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
}

// A recording that cannot be written at the end is named with its reason,
// leaves nothing, and ends the run with 1.
TEST(Tour, RecordingThatCannotBeWrittenAtTheEnd) {
  const TourResult t = RunTour("full-disk", "wait 100\n", "--wav-heard /dev/full");
  EXPECT_EQ(t.exit_code, 1);
  EXPECT_EQ(FileText(t.dir / "stderr.txt"),
            "vok: cannot write '/dev/full': No space left on device\n");
  EXPECT_TRUE(t.Exists("final.png"));
}

// Outputs that cannot work are refused before anything runs, with 2.
TEST(Tour, OutputsAreRefusedBeforeTheRun) {
  const struct {
    const char* options;
    const char* said;
  } cases[] = {
      {"--wav-heard final.png", "vok: --wav-heard and final.png are one file, './final.png'\n"},
      {"--wav-heard .", "vok: --wav-heard cannot write '.': it is a folder\n"},
      {"--out /proc/self", "vok: cannot write into the output folder '/proc/self': "},
  };
  for (const auto& c : cases) {
    const TourResult t = RunTour("refused", "wait 100\n", c.options);
    EXPECT_EQ(t.exit_code, 2) << c.options;
    EXPECT_EQ(FileText(t.dir / "stderr.txt").find(c.said), 0u) << FileText(t.dir / "stderr.txt");
    EXPECT_FALSE(t.Exists("vok.snd")) << c.options;
    EXPECT_FALSE(t.Exists("card.wav")) << c.options;
  }
}

}  // namespace
