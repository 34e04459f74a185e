// Other players load the song as four channels and 31 samples and play it
// for at least 90 seconds, and load the starter issues' song as well.
// Skipped where openmpt123 or xmp is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command.h"
#include "song_file.h"
#include "starter_song.h"
#include "test_dir.h"

namespace {

// The 2>&1 puts the player's error output into info as well, so a failed expectation prints
// whatever it complained about.
TEST(SongPlayers, OpenmptSeesFourChannelsAnd31Samples) {
  if (!Installed("openmpt123")) GTEST_SKIP() << "openmpt123 not installed";
  const std::string info = RunCommand("openmpt123 --info '" + SongPath() + "' 2>&1");
  EXPECT_NE(info.find("ProTracker MOD (M.K.)"), std::string::npos) << info;
  // The line end in the pattern closes the number, so 4 does not match a count such as 40.
  EXPECT_NE(info.find("Channels...: 4\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Samples....: 31\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Title......: afterglow"), std::string::npos) << info;
}

TEST(SongPlayers, XmpSeesFourChannelsAnd31Samples) {
  if (!Installed("xmp")) GTEST_SKIP() << "xmp not installed";
  const std::string info = RunCommand("xmp --load-only '" + SongPath() + "' 2>&1");
  // The space after the 4 does the work of a line end here, since xmp prints more on the same
  // line.
  EXPECT_NE(info.find("Channels     : 4 "), std::string::npos) << info;
  EXPECT_NE(info.find("Samples      : 31\n"), std::string::npos) << info;
}

TEST(SongPlayers, OpenmptRendersAtLeast90Seconds) {
  if (!Installed("openmpt123")) GTEST_SKIP() << "openmpt123 not installed";
  const std::filesystem::path folder = FreshTestDir("song");
  // The player writes its WAV beside the input, named after it with .wav added, so rendering a
  // copy keeps the output out of the source tree.
  std::filesystem::copy_file(SongPath(), folder / "afterglow.mod",
                             std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path wav = folder / "afterglow.mod.wav";
  RunCommand(
      "openmpt123 --quiet --render --force --output-type wav --samplerate 8000 --channels 1 "
      "--no-float '" +
      (folder / "afterglow.mod").string() + "' 2>&1");
  // The exit status of the render is not asked for, so a missing file is how a failed render
  // shows. It must stop the test here because file_size throws on a missing file.
  ASSERT_TRUE(std::filesystem::exists(wav));
  // 16-bit mono at 8000 Hz after a header of some tens of bytes.
  const double seconds = double(std::filesystem::file_size(wav)) / (2 * 8000);
  // At 16000 bytes a second, 90 seconds are 1,440,000 bytes; a header of some tens of bytes adds
  // less than a hundredth of a second.
  EXPECT_GE(seconds, 90.0);
  EXPECT_LT(seconds, 120.0);
  std::filesystem::remove_all(folder);
}

TEST(SongPlayers, BothLoadTheStarterSongWithoutComplaint) {
  if (!Installed("openmpt123") || !Installed("xmp")) GTEST_SKIP() << "openmpt123 or xmp missing";
  const std::filesystem::path folder = FreshTestDir("starter-song");
  const std::filesystem::path file = folder / "fresh-ink.mod";
  const std::vector<uint8_t> song = ComposeStarterSong();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before either player opens it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(song.data()), std::streamsize(song.size()));
  const std::string info = RunCommand("openmpt123 --info '" + file.string() + "' 2>&1");
  EXPECT_NE(info.find("ProTracker MOD (M.K.)"), std::string::npos) << info;
  EXPECT_NE(info.find("Channels...: 4\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Samples....: 31\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Title......: fresh ink"), std::string::npos) << info;
  EXPECT_NE(info.find("Duration...: 00:38"), std::string::npos) << info;
  const std::string xmp = RunCommand("xmp --load-only '" + file.string() + "' 2>&1");
  EXPECT_NE(xmp.find("Channels     : 4 "), std::string::npos) << xmp;
  EXPECT_NE(xmp.find("Duration     : 0min38s"), std::string::npos) << xmp;
  for (const std::string& output : {info, xmp}) {
    // Leaving off the first letter matches both "Error" and "error", and likewise for the warnings
    // below.
    EXPECT_EQ(output.find("rror"), std::string::npos) << output;
    EXPECT_EQ(output.find("arning"), std::string::npos) << output;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
