#pragma once
// The system's requests that the magazine end, each turned into one call of
// on_quit from a thread of the host's own (never inside a signal handler):
// on POSIX SIGINT, SIGTERM and SIGHUP (the terminal closed); on Windows Ctrl+C and Ctrl+Break in a
// console, the console closed, and logging off or shutting down (a console
// and a window program alike). on_quit asks the program to quit
// (pc::RequestQuit, or SDL's quit event) and returns; the process then ends
// as it ends at any quit request. Where the system ends the process as soon
// as its request has been answered (a closed console, the end of a session)
// the answer waits for that end.
//
// Call it before any other thread starts: on POSIX the signals are blocked
// in every thread but the one that takes them. A later call changes what a
// request calls. On Windows the session's messages come to a hidden window
// of the class "MAGAZINE session".
#include <string_view>

namespace host {

void ListenForQuitRequests(void (*on_quit)(), std::string_view magazine);

}  // namespace host
