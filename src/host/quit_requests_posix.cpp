/*
 * One detached thread waits in sigwait and calls whatever quit holds at that moment.
 */
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "host/quit_requests.h"

namespace host {
namespace {

std::atomic<void (*)()> quit{nullptr};

}  // namespace

void ListenForQuitRequests(void (*on_quit)(), std::string_view) {
  if (quit.exchange(on_quit)) return;
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // Blocked before the thread starts, which inherits the mask; sigwait needs its signals blocked.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (int signal; sigwait(&signals, &signal) == 0;) quit.load()();
  }).detach();
}

}  // namespace host
