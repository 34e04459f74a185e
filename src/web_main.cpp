// vok in a browser tab: the magazine on the web host, run again on request.
#include "content/page_viewer.h"
#include "host/web/web_host.h"
#include "shell/vok.h"

namespace {
// Until the program's globals can be reset as a whole, another run starts
// from where the last one left them.
void ResetProgramState() {}
}  // namespace

int main() {
  host::RunWeb(host::Options{}, &VokMain, &ResetProgramState, kExtractSuffix);
}
