#include "archive/ui/RestoreCommand.h"

#include <QLabel>

#include "archive/RestoreEngine.h"
#include "core/File.h"
#include "core/Text.h"
#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"

void RestoreCommand(const CommandContext& context, FileDialog& open, FileDialog& save) {
  UserSeam& seam = context.seam;
  QWidget* owner = context.owner;
  context.progress.done->hide();
  open.filter = QStringLiteral("Файлы.aiof|*.aiof");
  open.fileName.clear();
  if (!seam.ExecuteOpen(owner, open)) return;
  const std::string archivePath = LocalPath(open.fileName);
  if (!kolvex::FileExists(archivePath)) return;

  save.fileName = ShownPath(kolvex::FileNameOf(archivePath));
  save.filter = QStringLiteral("Все файлы");
  if (!seam.ExecuteSave(owner, save)) return;
  const kolvex::RestoreTarget target = kolvex::RestoreTargetFor(LocalPath(save.fileName));
  if (!kolvex::FolderExists(target.saveFolder) || !kolvex::FileExists(archivePath)) return;
  if (kolvex::FolderExists(target.folder)) {
    seam.ShowMessage(owner, QString::fromUtf8(kolvex::FolderExistsText));
    return;
  }
  kolvex::MakeFolder(target.folder);

  ProgressFrame frame(context.progress, seam);
  kolvex::CopyBuffer buffer;
  const kolvex::RestoreOutcome outcome =
      kolvex::RestoreArchive(archivePath, target.folder, frame, buffer);
  frame.End(outcome.status != kolvex::RestoreOutcome::Done);
  if (outcome.damage) {
    seam.ShowError(
        owner, QString::fromStdString(kolvex::DescribeDamage(archivePath, *outcome.damage) + " " +
                                      kolvex::RestoreStoppedText));
  }
}
