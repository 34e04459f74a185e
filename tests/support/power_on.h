#pragma once
// The emulated PC switched on with the program loaded: every program global
// at its power-on value, as each test starts.
#include "pc/machine.h"
#include "shell/program_state.h"

inline void PowerOnProgram(const pc::MachineConfig& config, pc::Host* host) {
  pc::PowerOn(config, host);
  ResetProgramState();
}
