#pragma once
// What a reader hears, for the archive: the module the program wrote,
// played once through the song by the program's own player offline, its
// bytes timed as the timer interrupt outputs them and passed through the
// card's output stage with the chosen filter (host/output_stage.h), as the
// headless host's --wav-heard records it: 16-bit mono at 48 kHz. It ends
// where the song ends, or where it would loop, with a fade of kLoopFadeMs
// there so that it does not stop mid-note.
#include <cstdint>
#include <string>
#include <vector>

#include "host/output_stage.h"
#include "host/wav.h"
#include "pc/machine.h"

namespace archive {

inline constexpr int kLoopFadeMs = 2000;
// A song that ends by itself still ends softly: its last milliseconds.
inline constexpr int kEndFadeMs = 20;

struct Music {
  std::string wav;  // a whole WAV file
  uint32_t rate_hz = 0;
  double seconds = 0;
  bool looped = false;  // cut where the song would start again (with the fade)
  host::SoundFilter filter = host::kDefaultSoundFilter;
  std::string description;  // of the WAV's format, for the music page
};

// Renders module (the bytes of the module file) on a fresh machine whose
// directory is machine.directory (the module is written there first),
// through filter, with tags (the WAV's LIST/INFO chunk).
bool RenderHeard(const std::string& module, const pc::MachineConfig& machine,
                 host::SoundFilter filter, const std::vector<host::WavTag>& tags, Music& music,
                 std::string& error);

// The song's tags for the WAV, from the manifest's credit of the song.
std::vector<host::WavTag> MusicTags();

}  // namespace archive
