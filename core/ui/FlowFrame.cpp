/*
 * Runs a command's flow, opening the progress frame only if the flow calls Begin, and reports the
 * outcome after the flow returns.
 */
#include "core/ui/FlowFrame.h"

#include "core/ui/FaultSentences.h"

void RunInFrame(const CommandContext& context,
                const std::function<kolvex::Outcome(FlowFrame& frame)>& flow) {
  FlowFrame frame(context);
  frame.Show(flow(frame));
}

kolvex::Gauge& FlowFrame::Begin() {
  frame_.emplace(context_.progress, context_.seam);
  return *frame_;
}

void FlowFrame::Show(const kolvex::Outcome& outcome) {
  using kolvex::Outcome;
  if (outcome.kind == Outcome::Failed) {
    // Destroyed without End, the frame zeroes the gauge and restores the cursor before the modal
    // error opens; End would leave the gauge where it stood.
    frame_.reset();
  } else if (frame_) {
    frame_->End(outcome.kind != Outcome::Done);
  }
  const QString text = FaultSentence(outcome.fault);
  switch (outcome.kind) {
    case Outcome::Refused:
      context_.seam.ShowMessage(context_.owner, text);
      break;
    case Outcome::Damaged:
    case Outcome::Failed:
      context_.seam.ShowError(context_.owner, text);
      break;
    case Outcome::Stopped:
      // A stop that left nothing to tell closes without a box.
      if (!text.isEmpty()) context_.seam.ShowMessage(context_.owner, text);
      break;
    case Outcome::Done:
    case Outcome::Cancelled:
      break;
  }
}
