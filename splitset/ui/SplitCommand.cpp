/*
 * Runs the split from the window: RunInFrame supplies the frame, and RunSplit calls back into
 * WindowSplit for each answer it needs. A dialog that is not accepted becomes an empty answer.
 */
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
  explicit WindowSplit(CommandDialogs dialogs) : dialogs_(dialogs) {}

  std::optional<std::string> Source() override { return dialogs_.AskOpen(); }

  std::optional<std::string> BaseName(const std::string& offered) override {
    return dialogs_.AskSave(ShownPath(offered));
  }

  std::optional<kolvex::SplitPlan> Plan(std::int64_t size) override {
    TForm2 dialog(dialogs_.context.owner, size);
    if (dialogs_.context.seam.RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    // Plan() refers into the dialog, which dies on return; the optional takes its own copy first.
    return dialog.Plan();
  }

  kolvex::Gauge& Copying(const kolvex::SplitSource&) override { return dialogs_.frame.Begin(); }

 private:
  CommandDialogs dialogs_;
};

}  // namespace

void SplitCommand(const CommandContext& context, FileDialog& open, FileDialog& save) {
  context.progress.done->hide();
  RunInFrame(context, [&](FlowFrame& frame) {
    WindowSplit questions({context, open, save, frame});
    // Default options: a missing source is passed over in silence and no checksum file is written.
    return kolvex::RunSplit(questions);
  });
}
