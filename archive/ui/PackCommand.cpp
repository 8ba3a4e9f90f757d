#include "archive/ui/PackCommand.h"

#include <string>
#include <vector>

#include "archive/PackEngine.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"

void PackCommand(const CommandContext& context, FileDialog& save, DroppedItems& items,
                 const QString& name, const std::function<void()>& showCommands) {
  UserSeam& seam = context.seam;
  QWidget* owner = context.owner;
  if (items.Count() == 0) {
    seam.ShowMessage(owner, QStringLiteral("Выберите файлы, папки"));
    return;
  }
  if (name.isEmpty()) {
    seam.ShowMessage(owner, QStringLiteral("Нет имени файла"));
    return;
  }
  save.fileName = name + QStringLiteral(".aiof");
  if (!seam.ExecuteSave(owner, save)) return;
  const std::string archivePath = kolvex::ArchivePathFor(LocalPath(save.fileName));
  // Anything of that name, not only a file: the archive is never made over it.
  if (kolvex::PathTaken(archivePath)) {
    seam.ShowMessage(owner, QString::fromUtf8(kolvex::ArchiveExistsText));
    return;
  }

  // The whole tree is listed and every name checked before the archive exists;
  // a refusal leaves the list as it was, to be corrected.
  kolvex::EntryList list = kolvex::BuildEntryList(items.LocalPaths());
  if (!list.refusal.empty()) {
    seam.ShowMessage(owner, QString::fromStdString(list.refusal));
    return;
  }
  items.Clear();
  showCommands();

  ProgressFrame frame(context.progress, seam);
  kolvex::CopyBuffer buffer;
  const bool stopped = kolvex::WriteArchive(list.entries, archivePath, frame, buffer);
  frame.End(stopped);
}
