#pragma once

#include <functional>
#include <optional>

#include "core/Outcome.h"
#include "core/ui/CommandContext.h"
#include "core/ui/ProgressFrame.h"

// The window's side of a flow's copy and of its end: the frame of a long
// operation, begun when the copy begins, and the outcome shown as the window
// shows it.
class FlowFrame {
 public:
  explicit FlowFrame(const CommandContext& context) : context_(context) {}

  kolvex::Gauge& Begin();
  // Ends the frame ("Всё! Готово" only when done; a failure also empties the
  // gauge), then shows a refusal, or what a stop did, in a message box, damage
  // or a failure as an error report.
  void Show(const kolvex::Outcome& outcome);

 private:
  const CommandContext& context_;
  std::optional<ProgressFrame> frame_;
};

// Runs a window command's flow, whose questions begin the copy in `frame`,
// then shows how it ended.
void RunInFrame(const CommandContext& context,
                const std::function<kolvex::Outcome(FlowFrame& frame)>& flow);
