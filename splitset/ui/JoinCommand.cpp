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

  std::optional<std::vector<std::string>> PartsByHand(const std::string& firstPart,
                                                      const kolvex::PartHeader& header) override {
    kolvex::PartLook first = kolvex::LookAtPart(firstPart);
    first.file.reset();
    // The set is the one the header the join read names.
    first.header = header;
    TForm3 dialog(dialogs_.context.owner, dialogs_.context.seam, std::move(first));
    if (dialogs_.context.seam.RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Parts();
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
  context.progress.done->hide();
  RunInFrame(context, [&](FlowFrame& frame) {
    WindowJoin questions({context, open, save, frame});
    return kolvex::RunJoin(questions, {.automatic = automatic});
  });
}
