#include <csignal>

#include "host/process.h"

namespace host {

void PrepareProcess() {
  // A closed pipe on the other end of stdout or stderr is a failed write,
  // not the end of the run.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace host
