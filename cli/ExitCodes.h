#pragma once

#include <stdexcept>

#include "cli/Output.h"
#include "cli/ShownText.h"
#include "core/File.h"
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

// How a flow's end leaves the program: a refusal or damage is thrown as a
// Refusal, a failure as the FileError it was, for main to report as it does;
// what a stop did, when it says, is written here.
inline int ExitCodeOf(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Done:
      return kDone;
    case Outcome::Stopped:
      if (!outcome.text.empty()) Write(Stream::Errors, ShownMessage(outcome.text) + "\n");
      return kStopped;
    case Outcome::Failed:
      throw FileError(outcome.text);
    case Outcome::Cancelled:
    case Outcome::Refused:
    case Outcome::Damaged:
      break;
  }
  throw Refusal(outcome.text);
}

}  // namespace kolvex::cli
