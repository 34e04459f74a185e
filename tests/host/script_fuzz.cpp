// Any script text: the parser accepts steps in time order within the
// longest run, ending with the end step, or names the bad line in a short
// message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptStep> steps;
  std::string error;
  if (!host::ParseScript(text, steps, error)) {
    if (error.empty() || error.size() > 300) __builtin_trap();
    return 0;
  }
  if (steps.empty() || steps.back().kind != host::ScriptStep::Kind::kEnd) __builtin_trap();
  int64_t at_ns = 0;
  for (const host::ScriptStep& step : steps) {
    if (step.at_ns < at_ns || step.at_ns > host::kLongestRunNs) __builtin_trap();
    at_ns = step.at_ns;
    if (step.x < -32768 || step.x > 32767 || step.y < -32768 || step.y > 32767) __builtin_trap();
    const bool named =
        step.kind == host::ScriptStep::Kind::kShot || step.kind == host::ScriptStep::Kind::kDelete;
    if (named &&
        (step.name.empty() || step.name.find('/') != std::string::npos || step.name == "..")) {
      __builtin_trap();
    }
  }
  return 0;
}
