#include <csignal>

#include "cli/Interrupt.h"

namespace kolvex::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void CatchInterrupt() {
  struct sigaction old {};
  sigaction(SIGINT, nullptr, &old);
  // A shell starts background jobs with SIGINT ignored, so that Ctrl+C reaches
  // only the job in front; such a run stays deaf to it.
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  // A Ctrl+C that came while the signal was blocked is taken now.
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigprocmask(SIG_UNBLOCK, &mask, nullptr);
}

bool InterruptRequested() {
  return interrupted != 0;
}

}  // namespace kolvex::cli
