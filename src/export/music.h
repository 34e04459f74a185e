#pragma once
// What a reader hears, for the archive: the module the program wrote,
// played once through the song by the program's own player offline.
//
// Today that is the card's output exactly as `--wav` records it: 8-bit
// unsigned mono at the player's output rate. The card's output stage (its
// filter) belongs here, between the player's samples and the file, when it
// comes: RenderHeard is the one place that decides what "heard" is.
#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace archive {

struct Music {
  std::string wav;  // a whole WAV file
  uint32_t rate_hz = 0;
  double seconds = 0;
  std::string description;  // of the WAV's format, for the music page
};

// Renders module (the bytes of the module file) on a fresh machine whose
// directory is machine.directory (the module is written there first).
bool RenderHeard(const std::string& module, const pc::MachineConfig& machine, Music& music,
                 std::string& error);

}  // namespace archive
