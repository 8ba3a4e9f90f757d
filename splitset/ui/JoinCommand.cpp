#include "splitset/ui/JoinCommand.h"

#include <QLabel>

#include "core/ui/AskPath.h"
#include "core/ui/FlowFrame.h"
#include "core/ui/Paths.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinFlow.h"
#include "splitset/ui/CollectPartsDialog.h"

namespace {

// The join's questions, answered by the window's open and save dialogs and the
// collect-parts dialog.
class WindowJoin : public kolvex::JoinQuestions {
 public:
  explicit WindowJoin(CommandDialogs dialogs) : dialogs_(dialogs) {}

  std::optional<std::string> FirstPart() override {
    dialogs_.open.filter = PartFilesFilter;
    return dialogs_.AskOpen();
  }

  // The name the user chose, a dot and the source's extension.
  std::optional<std::string> Output(const std::string& firstPart,
                                    const kolvex::PartHeader& header) override {
    std::optional<std::string> chosen =
        dialogs_.AskSave(ShownPath(kolvex::OfferedJoinName(firstPart)));
    if (!chosen) return std::nullopt;
    return kolvex::JoinedFilePath(*chosen, header);
  }

  bool PartsByHand(kolvex::JoinState& state, const std::string& firstPart, int number) override {
    state.LastNumber = static_cast<std::uint8_t>(number);
    state.MemoText.clear();
    state.Record(number, firstPart);
    state.PartsLeft = static_cast<std::uint8_t>(state.PartCount - 1);
    TForm3 dialog(dialogs_.context.owner, dialogs_.context.seam, state);
    dialogs_.context.seam.RunDialog(dialog);
    return state.ExecutePressed;
  }

  kolvex::Gauge& Copying(std::span<const kolvex::PartLook>) override {
    return dialogs_.frame.Begin();
  }

 private:
  CommandDialogs dialogs_;
};

}  // namespace

void JoinCommand(const CommandContext& context, FileDialog& open, FileDialog& save,
                 bool automatic) {
  kolvex::JoinState& state = kolvex::ProgramJoinState();
  context.progress.done->hide();
  state.ChosenMarks.fill(0);
  state.ExecutePressed = false;
  state.ExpectedTag.fill(0);
  FlowFrame frame(context);
  WindowJoin questions({context, open, save, frame});
  frame.Show(kolvex::RunJoin(questions, state, {.automatic = automatic}));
}
