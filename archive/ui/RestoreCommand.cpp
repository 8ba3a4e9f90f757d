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
  WindowRestore(const CommandContext& context, FileDialog& open, FileDialog& save, FlowFrame& frame)
      : context_(context), open_(open), save_(save), frame_(frame) {}

  std::optional<std::string> Archive() override {
    open_.filter = QStringLiteral("Файлы.aiof|*.aiof");
    return AskOpenPath(context_, open_);
  }

  // The place and name of a save: the folder is named after the name less its
  // extension, in a folder that must be there.
  std::optional<std::string> Folder(const std::string& archivePath) override {
    save_.filter = QStringLiteral("Все файлы");
    std::optional<std::string> chosen =
        AskSavePath(context_, save_, ShownPath(kolvex::FileNameOf(archivePath)));
    if (!chosen) return std::nullopt;
    const kolvex::RestoreTarget target = kolvex::RestoreTargetFor(*chosen);
    if (!kolvex::FolderExists(target.saveFolder)) return std::nullopt;
    return target.folder;
  }

  kolvex::Gauge& Copying(const std::string&) override { return frame_.Begin(); }

 private:
  const CommandContext& context_;
  FileDialog& open_;
  FileDialog& save_;
  FlowFrame& frame_;
};

}  // namespace

void RestoreCommand(const CommandContext& context, FileDialog& open, FileDialog& save) {
  context.progress.done->hide();
  FlowFrame frame(context);
  WindowRestore questions(context, open, save, frame);
  frame.Show(kolvex::RunRestore(questions));
}
