/*
 * Maps the kind of an outcome to an exit code, first writing the fault's sentence to the error
 * stream.
 */
#include "cli/ExitCodes.h"

#include "cli/FaultSentences.h"
#include "cli/Output.h"

namespace kolvex::cli {

int ReportEnd(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Done:
      return kDone;
    case Outcome::Stopped:
      // Without this check a stop with no fault would print a blank line.
      if (outcome.fault.what != Fault::None) {
        Write(Stream::Errors, FaultSentence(outcome.fault) + "\n");
      }
      return kStopped;
    case Outcome::Cancelled:
    case Outcome::Refused:
    case Outcome::Damaged:
    case Outcome::Failed:
      break;
  }
  Write(Stream::Errors, FaultSentence(outcome.fault) + "\n");
  return kRefused;
}

}  // namespace kolvex::cli
