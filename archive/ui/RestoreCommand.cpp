#include "archive/ui/RestoreCommand.h"

#include <QLabel>

#include "archive/RestoreEngine.h"
#include "archive/RestoreFlow.h"
#include "core/File.h"
#include "core/Text.h"
#include "core/ui/AskPath.h"
#include "core/ui/FlowFrame.h"
#include "core/ui/Paths.h"

namespace {

// The restore's questions, answered by the window's open and save dialogs.
class WindowRestore : public kolvex::RestoreQuestions {
 public:
  explicit WindowRestore(CommandDialogs dialogs) : dialogs_(dialogs) {}

  std::optional<std::string> Archive() override {
    dialogs_.open.filter = QStringLiteral("Файлы.aiof|*.aiof");
    return dialogs_.AskOpen();
  }

  // The place and name of a save: the folder is named after the name less its
  // extension, in a folder that must be there.
  std::optional<std::string> Folder(const std::string& archivePath) override {
    dialogs_.save.filter = QStringLiteral("Все файлы");
    std::optional<std::string> chosen =
        dialogs_.AskSave(ShownPath(kolvex::FileNameOf(archivePath)));
    if (!chosen) return std::nullopt;
    const kolvex::RestoreTarget target = kolvex::RestoreTargetFor(*chosen);
    if (!kolvex::FolderExists(target.saveFolder)) return std::nullopt;
    return target.folder;
  }

  kolvex::Gauge& Copying(const std::string&) override { return dialogs_.frame.Begin(); }

 private:
  CommandDialogs dialogs_;
};

}  // namespace

void RestoreCommand(const CommandContext& context, FileDialog& open, FileDialog& save) {
  context.progress.done->hide();
  RunInFrame(context, [&](FlowFrame& frame) {
    WindowRestore questions({context, open, save, frame});
    return kolvex::RunRestore(questions);
  });
}
