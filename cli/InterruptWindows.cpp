#include <windows.h>

#include <atomic>

#include "cli/ExitCodes.h"
#include "cli/Interrupt.h"

namespace kolvex::cli {

namespace {

// The console calls its handlers on a thread of its own.
std::atomic<bool> interrupted{false};

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (interrupted.exchange(true)) ::ExitProcess(kStopped);
  return TRUE;
}

}  // namespace

void CatchInterrupt() {
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

bool InterruptRequested() {
  return interrupted.load();
}

}  // namespace kolvex::cli
