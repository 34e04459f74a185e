#include "content/group_totals.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
GroupTotal GroupTotals[kGroupCount + 1];
