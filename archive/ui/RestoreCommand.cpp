#include <QFile>
#include <QLabel>

#include "app/MainWindow.h"
#include "archive/RestoreEngine.h"
#include "core/File.h"
#include "core/Text.h"
#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"

void RestoreCommand(TForm1& form) {
  UserSeam& seam = form.Seam();
  form.Label2->hide();
  form.OpenDialog3.filter = QStringLiteral("Файлы.aiof|*.aiof");
  form.OpenDialog3.fileName.clear();
  if (!seam.ExecuteOpen(&form, form.OpenDialog3)) return;
  const std::string archivePath = LocalPath(form.OpenDialog3.fileName);
  if (!kolvex::FileExists(archivePath)) return;

  form.SaveDialog1.fileName = ShownPath(kolvex::FileNameOf(archivePath));
  form.SaveDialog1.filter = QStringLiteral("Все файлы");
  if (!seam.ExecuteSave(&form, form.SaveDialog1)) return;
  const kolvex::RestoreTarget target =
      kolvex::RestoreTargetFor(LocalPath(form.SaveDialog1.fileName));
  if (!kolvex::FolderExists(target.saveFolder) || !kolvex::FileExists(archivePath)) return;
  if (kolvex::FolderExists(target.folder)) {
    seam.ShowMessage(&form, QStringLiteral("Папка с этим именем уже существует"));
    return;
  }
  kolvex::MakeFolder(target.folder);

  ProgressFrame frame(form.Progress(), form.Seam());
  kolvex::CopyBuffer buffer;
  const kolvex::RestoreOutcome outcome =
      kolvex::RestoreArchive(archivePath, target.folder, frame, buffer);
  frame.End(outcome.status != kolvex::RestoreOutcome::Done);
  if (outcome.damage) {
    seam.ShowError(
        &form, QString::fromStdString(kolvex::DescribeDamage(archivePath, *outcome.damage) + " " +
                                      kolvex::RestoreStoppedText));
  }
}
