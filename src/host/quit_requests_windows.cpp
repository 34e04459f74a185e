#include <windows.h>

#include <atomic>
#include <string>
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

void ListenForSessionEnd(std::wstring name) {
  WNDCLASSW type{};
  type.lpfnWndProc = OnSessionMessage;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = name.c_str();
  if (!RegisterClassW(&type)) return;
  if (!CreateWindowW(type.lpszClassName, name.c_str(), 0, 0, 0, 0, 0, nullptr, nullptr,
                     type.hInstance, nullptr)) {
    return;
  }
  for (MSG m; GetMessageW(&m, nullptr, 0, 0) > 0;) DispatchMessageW(&m);
}

}  // namespace

void ListenForQuitRequests(void (*on_quit)(), std::string_view magazine) {
  if (quit.exchange(on_quit)) return;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  const std::string utf8 = std::string(magazine) + " session";
  std::wstring name(
      size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), name.data(), int(name.size()));
  std::thread(ListenForSessionEnd, std::move(name)).detach();
}

}  // namespace host
