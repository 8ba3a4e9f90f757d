/*
 * Asks isatty whether the descriptor of standard error is a terminal.
 */
#include <unistd.h>

#include "cli/Console.h"

namespace kolvex::cli {

bool ErrorsGoToTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace kolvex::cli
