// The command line of vok.
#include "host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Feeds made-up command lines to host::ParseOptions and checks its verdict, the fields it fills
// and the message it leaves on refusal. The cases go through Parse, which puts a program name
// first and then takes pointers into its own copy of the arguments. The insert has to come before
// the pointers, as it moves the strings, and the copy has to live until ParseOptions returns. Each
// loop over cases makes fresh Options, so a field set by one case cannot satisfy the next.
bool Parse(std::vector<std::string> args, host::Options& options, std::string& error) {
  args.insert(args.begin(), "vok");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return host::ParseOptions(int(argv.size()), argv.data(), options, error);
}

// Machine time a run's nanosecond clock cannot hold is refused, not turned
// into an undefined conversion.
TEST(Options, MaxSecondsMustFitTheClock) {
  // Some fail by form, others by range: "1e8" equals the accepted "100000000" and is refused for
  // its exponent, while "100000001" is plainly written but one too large.
  for (const std::string bad :
       {"nan", "inf", "-inf", "1e10", "1e300", "0", "-5", "", "5s", "100000001", "1e8", "1e-300",
        " 5", "+5", "0x10", "5.", ".5", "1.2.3", "0.0"}) {
    host::Options options;
    std::string error;
    EXPECT_FALSE(Parse({"--headless", "--script", "s", "--max-seconds", bad}, options, error))
        << bad;
    // The message must name the option, or a refusal of one of the other arguments would pass for
    // this one.
    EXPECT_NE(error.find("--max-seconds"), std::string::npos) << error;
  }
  // The list's type is deduced from its first element, so that one spells out std::pair and the
  // bare braces after it convert.
  for (const auto& [text, seconds] :
       {std::pair{"0.5", 0.5}, {"3600", 3600.0}, {"100000000", 1e8}, {"007.250", 7.25}}) {
    host::Options options;
    std::string error;
    EXPECT_TRUE(Parse({"--headless", "--script", "s", "--max-seconds", text}, options, error))
        << error;
    // Exact comparison is sound here: 0.5, 7.25 and the whole numbers have exact double values.
    EXPECT_EQ(options.max_seconds, seconds);
  }
}

// Numbers are plain: decimal, the card's port plain hexadecimal digits.
TEST(Options, NumbersArePlain) {
  // Form and range again: "-0" is refused for its sign though it is zero, "641" is one past the
  // 640 KB limit, and "26a" is good hexadecimal but lies above 260, the highest port.
  const struct {
    const char* option;
    const char* value;
    bool ok;
  } cases[] = {
      {"--heap-kb", "560", true},           {"--heap-kb", "0", true},
      {"--heap-kb", "0640", true},          {"--heap-kb", " 5", false},
      {"--heap-kb", "5 ", false},           {"--heap-kb", "+5", false},
      {"--heap-kb", "0x10", false},         {"--heap-kb", "-0", false},
      {"--heap-kb", "1e2", false},          {"--heap-kb", "", false},
      {"--heap-kb", "641", false},          {"--sound-card-port", "220", true},
      {"--sound-card-port", "26a", false},  {"--sound-card-port", "0x220", false},
      {"--sound-card-port", "+220", false}, {"--sound-card-port", " 220", false},
      {"--sound-card-port", "-220", false},
  };
  for (const auto& c : cases) {
    host::Options options;
    std::string error;
    EXPECT_EQ(Parse({c.option, c.value}, options, error), c.ok)
        << c.option << " '" << c.value << "'";
  }
}

// An unknown option is named, cut and printable however long it is.
TEST(Options, UnknownOptionsAreShownCut) {
  // Both are reused by the three parses below; comparing whole messages also shows that each parse
  // replaces the old text instead of adding to it.
  host::Options options;
  std::string error;
  EXPECT_FALSE(Parse({"--" + std::string(100'000, 'x')}, options, error));
  // Forty characters are kept, the two dashes and 38 of the x's, before the dots.
  EXPECT_EQ(error, "unknown option '--" + std::string(38, 'x') + "...'");
  EXPECT_FALSE(Parse({"\x1B[2J"}, options, error));
  EXPECT_EQ(error, "unknown option '\\x1B[2J'");
  // A bad value too (found by options_fuzz).
  EXPECT_FALSE(Parse({"--sound-filter", "\x1B[2J" + std::string(100, 'x')}, options, error));
  // The cut counts characters before they are escaped: ESC, "[2J" and 36 x's make 40, although ESC
  // is shown as four.
  EXPECT_EQ(error, "--sound-filter takes sb1 sb2 sbpro clean off, not '\\x1B[2J" +
                       std::string(36, 'x') + "...'");
}

TEST(Options, ExportAndForce) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    // Compared only when ok is true, as is force; the refused rows just fill them in.
    const char* dir;
    bool force;
  } cases[] = {
      {{"--export", "out"}, true, "out", false},
      {{"--export", "out", "--force"}, true, "out", true},
      {{"--force", "--export", "a b"}, true, "a b", true},
      {{"--export", "out", "--no-sound-card"}, true, "out", false},
      {{"--export"}, false, "", false},
      {{"--export", ""}, false, "", false},
      {{"--force"}, false, "", false},
      {{"--export", "out", "--headless", "--script", "s"}, false, "", false},
      {{"--export", "a.zip", "--sound-filter", "clean"}, true, "a.zip", false},
      {{"--export", "out", "--heap-kb", "600"}, true, "out", false},
      // What an export cannot honour is refused, as --wav is.
      {{"--export", "out", "--out", "x"}, false, "", false},
      {{"--export", "out", "--max-seconds", "5"}, false, "", false},
      {{"--export", "out", "--no-mouse-driver"}, false, "", false},
      {{"--export", "out", "--wav", "x.wav"}, false, "", false},
      {{"--export", "out", "--wav-heard", "x.wav"}, false, "", false},
  };
  for (const auto& c : cases) {
    host::Options options;
    std::string error;
    const std::string line = testing::PrintToString(c.args);
    // ASSERT, since the checks below mean nothing once the verdict is wrong.
    ASSERT_EQ(Parse(c.args, options, error), c.ok) << line << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << line;
      continue;
    }
    EXPECT_EQ(options.export_dir, c.dir) << line;
    EXPECT_EQ(options.force, c.force) << line;
    // An export is a mode of its own and must not switch on the headless run.
    EXPECT_FALSE(options.headless) << line;
  }
}

TEST(Options, ExportHearsTheChosenFilter) {
  host::Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--export", "out", "--sound-filter", "clean"}, options, error)) << error;
  EXPECT_EQ(options.sound_filter, host::SoundFilter::kClean);
}

// --version and --help ask for text, not a run; either goes with anything.
TEST(Options, VersionAndHelp) {
  // The third row sets both flags, so neither request hides the other.
  for (const auto& [args, version, help] :
       {std::tuple{std::vector<std::string>{"--version"}, true, false},
        {{"--help"}, false, true},
        {{"-h", "--version"}, true, true},
        {{"--no-sound-card"}, false, false}}) {
    host::Options options;
    std::string error;
    ASSERT_TRUE(Parse(args, options, error)) << error;
    EXPECT_EQ(options.version, version) << testing::PrintToString(args);
    EXPECT_EQ(options.help, help) << testing::PrintToString(args);
  }
}

// --save-dir is the window's: a headless run and an export keep no
// screenshots.
TEST(Options, SaveDirGoesWithTheWindow) {
  for (const auto& [args, ok, dir] :
       {std::tuple{std::vector<std::string>{"--save-dir", "Bilder für"}, true, "Bilder für"},
        {{"--no-sound-card", "--save-dir", "/tmp/x"}, true, "/tmp/x"},
        {{"--save-dir"}, false, ""},
        {{"--save-dir", ""}, false, ""},
        {{"--save-dir", "x", "--headless", "--script", "s"}, false, ""},
        {{"--export", "out", "--save-dir", "x"}, false, ""}}) {
    host::Options options;
    std::string error;
    EXPECT_EQ(Parse(args, options, error), ok) << testing::PrintToString(args) << error;
    if (ok) {
      EXPECT_EQ(options.save_dir, dir);
    } else {
      // When two options clash, the message has to name this one, not only --headless or --export.
      EXPECT_NE(error.find("--save-dir"), std::string::npos) << error;
    }
  }
}

}  // namespace

// --page opens one page first: a page code 0..255.
TEST(Options, PageTakesAPageCode) {
  for (const auto& [text, page] : {std::pair{"0", 0}, {"100", 100}, {"255", 255}}) {
    host::Options options;
    std::string error;
    EXPECT_TRUE(Parse({"--page", text}, options, error)) << error;
    EXPECT_EQ(options.page, page);
  }
  // "256" is one past the top; "-1" is refused even though it is the field's own default.
  for (const char* bad : {"256", "-1", "x", ""}) {
    host::Options options;
    std::string error;
    EXPECT_FALSE(Parse({"--page", bad}, options, error)) << bad;
    EXPECT_NE(error.find("--page takes a page code"), std::string::npos) << error;
  }
  host::Options defaults;
  // The default lies outside 0..255, so no page asked for stays distinct from page 0.
  EXPECT_EQ(defaults.page, -1);
}

// --place names the file of the reader's menu; the archive's walk starts
// as the magazine does, so neither it nor --page goes with --export.
TEST(Options, PlaceTakesAFileAndNeitherItNorPageGoesWithExport) {
  host::Options options;
  std::string error;
  EXPECT_TRUE(Parse({"--place", "place.txt"}, options, error)) << error;
  EXPECT_EQ(options.place, "place.txt");
  host::Options missing;
  // The option comes last, with no value after it to take.
  EXPECT_FALSE(Parse({"--place"}, missing, error));
  for (const auto& [option, value] : {std::pair{"--place", "place.txt"}, {"--page", "3"}}) {
    host::Options exporting;
    EXPECT_FALSE(Parse({"--export", "out", option, value}, exporting, error)) << option;
    // Both options share one sentence that begins with the option's name, whichever was given.
    EXPECT_EQ(error, std::string(option) +
                         " does not go with --export: the archive's walk starts as the magazine "
                         "does")
        << option;
  }
}
