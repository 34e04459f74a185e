// Shell commands as the tests run the peers they check against: what a
// command printed, and whether a program is there at all.
#pragma once

#include <string>

// Runs command with sh and gives its standard output (append 2>&1 for its
// errors too); *exit_code, when asked for, gets its exit status (-1 when it
// did not exit by itself). Throws when the shell cannot be started.
std::string RunCommand(const std::string& command, int* exit_code = nullptr);

// Whether program is found on the PATH.
bool Installed(const std::string& program);
