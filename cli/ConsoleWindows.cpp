/*
 * GetConsoleMode succeeds only on a console handle, so its success is the answer.
 */
#include <windows.h>

#include "cli/Console.h"

namespace kolvex::cli {

bool ErrorsGoToTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace kolvex::cli
