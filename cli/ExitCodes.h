#pragma once

#include <stdexcept>

#include "core/Outcome.h"

namespace kolvex::cli {

enum ExitCode : int {
  kDone = 0,
  kRefused = 1,  // refused, or damaged input
  kUsage = 2,
  kStopped = 130,  // stopped by Ctrl+C, as a shell reports SIGINT
};

// An expected refusal: its text is shown as it stands and the exit code is kRefused.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Wrong words on the command line; the exit code is kUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Says how a flow ended, on the error stream, and gives the exit code that
// tells it: a stop says what it did when it says anything; a refusal, damage
// or a failure always says what happened.
int ReportEnd(const Outcome& outcome);

}  // namespace kolvex::cli
