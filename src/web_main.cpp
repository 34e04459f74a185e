// vok in a browser tab: the magazine on the web host, run again on request.
#include "content/page_viewer.h"
#include "host/web/web_host.h"
#include "shell/vok.h"

int main() {
  host::RunWeb(host::Options{}, &VokMain, kExtractSuffix);
}
