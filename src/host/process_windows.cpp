#include <windows.h>

#include <cstdio>

#include "host/process.h"

namespace host {
namespace {

bool Redirected(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

// Attached to the console it was started from, the program hears its
// Ctrl+C and Ctrl+Break (quit_requests.h) even when its output goes to files.
void PrepareProcess() {
  const bool out = Redirected(STD_OUTPUT_HANDLE), err = Redirected(STD_ERROR_HANDLE);
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace host
