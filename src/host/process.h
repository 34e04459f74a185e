#pragma once
// What the process sets up before anything runs or prints (main, first).
// On Windows vok is a window program, so that a double-click opens no
// console: started from a console, its standard output and error go to
// that console all the same, unless they were redirected.
namespace host {

void PrepareProcess();

}  // namespace host
