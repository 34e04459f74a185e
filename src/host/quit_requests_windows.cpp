#include <windows.h>

#include <atomic>
#include <thread>

#include "host/quit_requests.h"

namespace host {
namespace {

std::atomic<void (*)()> quit{nullptr};

// Waits for the process to end: the system ends it once the answer is given.
void AwaitTheEnd() {
  for (;;) Sleep(INFINITE);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  quit.load()();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  AwaitTheEnd();  // the console closed, a log-off or a shutdown
  return TRUE;
}

// A hidden top-level window of its own thread hears of the session's end,
// as every window program does.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_QUERYENDSESSION) {
    quit.load()();
    return TRUE;
  }
  if (message == WM_ENDSESSION && w) {
    quit.load()();
    AwaitTheEnd();
  }
  return DefWindowProcW(window, message, w, l);
}

void ListenForSessionEnd() {
  WNDCLASSW type{};
  type.lpfnWndProc = OnSessionMessage;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"VOK session";
  if (!RegisterClassW(&type)) return;
  if (!CreateWindowW(type.lpszClassName, L"VOK session", 0, 0, 0, 0, 0, nullptr, nullptr,
                     type.hInstance, nullptr)) {
    return;
  }
  for (MSG m; GetMessageW(&m, nullptr, 0, 0) > 0;) DispatchMessageW(&m);
}

}  // namespace

void ListenForQuitRequests(void (*on_quit)()) {
  if (quit.exchange(on_quit)) return;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::thread(ListenForSessionEnd).detach();
}

}  // namespace host
