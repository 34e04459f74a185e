// vok's command line as a shell meets it, by GNU's conventions: --help in
// 80 columns from its usage line to where to read more, --version with the
// licence, one line and a hint for a bad option, and a failed write of
// either text an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "command.h"

namespace {

const std::string kVok = VOK_PROGRAM;

std::string RunVok(const std::string& args, int& code) {
  return RunCommand("'" + kVok + "' " + args, &code);
}

TEST(CommandLine, HelpFitsEightyColumnsAndSaysWhereToReadMore) {
  int code = -1;
  const std::string help = RunVok("--help 2>/dev/null", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(help.rfind("Usage: vok [OPTION]...\n", 0), 0u) << help;
  std::istringstream lines(help);
  std::string line, last;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    if (!line.empty()) last = line;
  }
  EXPECT_NE(help.find("man 6 vok"), std::string::npos);
  EXPECT_NE(help.find("README"), std::string::npos);
  EXPECT_NE(last.find("README"), std::string::npos) << last;
  EXPECT_EQ(RunVok("-h 2>/dev/null", code), help);
}

TEST(CommandLine, VersionNamesTheLicences) {
  int code = -1;
  const std::string version = RunVok("--version 2>/dev/null", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(version.rfind("vok ", 0), 0u) << version;
  EXPECT_NE(version.find("MIT"), std::string::npos) << version;
  EXPECT_NE(version.find("CC BY-SA 4.0"), std::string::npos) << version;
}

TEST(CommandLine, BadOptionsGiveOneLineAndAHint) {
  struct Case {
    const char* args;
    const char* first_line;
  };
  for (const Case& c : {Case{"--bogus", "vok: unknown option '--bogus'"},
                        Case{"--heap-kb 700", "vok: --heap-kb takes 0..640, not '700'"},
                        Case{"--save-dir", "vok: option --save-dir needs a value"}}) {
    int code = -1;
    const std::string out = RunVok(std::string(c.args) + " 2>&1 >/dev/null", code);
    EXPECT_EQ(code, 2) << c.args;
    EXPECT_EQ(out, std::string(c.first_line) + "\nTry 'vok --help'.\n") << c.args;
  }
}

TEST(CommandLine, AFailedWriteOfTheTextIsAnError) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  for (const char* what : {"help", "version"}) {
    int code = -1;
    const std::string out = RunVok(std::string("--") + what + " 2>&1 >/dev/full", code);
    EXPECT_EQ(code, 1) << what;
    EXPECT_EQ(out, std::string("vok: cannot write the ") + what + ": No space left on device\n");
  }
}

}  // namespace
