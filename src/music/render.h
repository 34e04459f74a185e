#pragma once
// Offline playback: a module file from the current DOS directory played by
// the loader, sequencer and mixer exactly as the timer interrupt plays it,
// one output byte per sample at 1193180 / D samples a second, with no card,
// no timer and no interrupt. Used by the render tool and the tests.
#include <cstdint>
#include <string_view>
#include <vector>

struct RenderOptions {
  uint32_t rate_hz = 4700;    // as given to LoadAndPlay
  double limit_s = 600;       // render at most this long
  bool stop_at_loop = false;  // stop before the first row that has been played before
};

struct RenderResult {
  uint8_t load_result = 0;      // LoadModule's; nothing is rendered unless 0
  uint32_t output_rate_hz = 0;  // 1193180 / D, whole samples per second
  uint32_t rows = 0;            // rows read
  uint64_t ticks = 0;           // ticks from the first row on
  bool looped = false;          // stopped at the loop point
};

// Loads the module (with the player's start-up speed), renders it into
// samples (appended) and releases it again.
RenderResult RenderModule(std::string_view file_name, const RenderOptions& options,
                          std::vector<uint8_t>& samples);
