#pragma once
// Every global of the program at its power-on value, as DOS leaves a
// program's data when it loads it. The definitions in their folders hold
// no values of their own: this is the one place of the power-on values, and
// VokMain starts with it, so that a second run in the same process (a host's
// "run again", a test after another) starts exactly as the first.
void ResetProgramState();
