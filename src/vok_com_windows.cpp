// vok.com: vok for a Windows console. vok.exe is a window program, which an
// interactive cmd does not wait for (its output would come after the next
// prompt, and %errorlevel% would stay 0); typing "vok" in cmd finds vok.com
// first (.COM comes before .EXE in PATHEXT). It runs vok.exe from its own
// folder with the same arguments, the same console and standard handles,
// waits for it and ends with its exit code. Ctrl+C and Ctrl+Break reach
// vok.exe through the console they share; this program lets them pass and
// waits on.
#include <windows.h>

#include <iterator>
#include <string>

namespace {

// The command line after the program's own name, as Windows quotes it.
const wchar_t* Arguments(const wchar_t* line) {
  bool quoted = false;
  for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
    if (*line == L'"') quoted = !quoted;
  }
  return line;
}

int Fail(const char* what) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  const std::string line =
      std::string("vok: ") + what + " (Windows error " + std::to_string(GetLastError()) + ")\r\n";
  DWORD written = 0;
  WriteFile(err, line.data(), DWORD(line.size()), &written, nullptr);
  return 1;
}

}  // namespace

int main() {
  wchar_t self[32768];
  const DWORD n = GetModuleFileNameW(nullptr, self, DWORD(std::size(self)));
  if (n == 0 || n >= std::size(self)) return Fail("cannot find where vok.com is");
  std::wstring exe(self, n);
  const size_t dot = exe.find_last_of(L'.');
  if (dot == std::wstring::npos || exe.find_first_of(L"\\/", dot) != std::wstring::npos) {
    return Fail("vok.com has no extension to replace");
  }
  exe.replace(dot, std::wstring::npos, L".exe");
  std::wstring command = L"\"" + exe + L"\"" + Arguments(GetCommandLineW());
  SetConsoleCtrlHandler(nullptr, TRUE);  // vok.exe answers them; this waits
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &start, &process)) {
    return Fail("cannot start vok.exe beside vok.com");
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return int(code);
}
