#include "splitset/ui/SplitCommand.h"

#include <QLabel>

#include "core/ui/AskPath.h"
#include "core/ui/FlowFrame.h"
#include "core/ui/Paths.h"
#include "splitset/SplitFlow.h"
#include "splitset/ui/SplitDialog.h"

namespace {

// The split's questions, answered by the window's open and save dialogs and
// the split dialog.
class WindowSplit : public kolvex::SplitQuestions {
 public:
  WindowSplit(const CommandContext& context, FileDialog& open, FileDialog& save, FlowFrame& frame)
      : context_(context), open_(open), save_(save), frame_(frame) {}

  std::optional<std::string> Source() override { return AskOpenPath(context_, open_); }

  std::optional<std::string> BaseName(const std::string& offered) override {
    return AskSavePath(context_, save_, ShownPath(offered));
  }

  std::optional<kolvex::SplitPlan> Plan(std::int64_t size) override {
    SplitDialogState& state = SharedSplitState();
    state.size = size;
    {
      TForm2 dialog(context_.owner, state);
      context_.seam.RunDialog(dialog);
    }
    if (!state.execute) return std::nullopt;
    return state.plan;
  }

  kolvex::Gauge& Copying(const kolvex::SplitSource&) override { return frame_.Begin(); }

 private:
  const CommandContext& context_;
  FileDialog& open_;
  FileDialog& save_;
  FlowFrame& frame_;
};

}  // namespace

void SplitCommand(const CommandContext& context, FileDialog& open, FileDialog& save) {
  context.progress.done->hide();
  FlowFrame frame(context);
  WindowSplit questions(context, open, save, frame);
  frame.Show(kolvex::RunSplit(questions));
}
