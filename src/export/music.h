#pragma once
// What a reader hears, for the archive: the module the program wrote,
// played once through the song by the program's own player offline, its
// bytes timed as the timer interrupt outputs them and passed through the
// card's output stage with its default filter (host/output_stage.h), as the
// headless host's --wav-heard records it: 16-bit mono at 48 kHz.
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
