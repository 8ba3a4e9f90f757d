#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "archive/PackEngine.h"
#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"

namespace {

// The list's items: the memo's first ItemCount lines, read as they were added.
std::vector<std::string> ListedItems(TForm1& form) {
  std::vector<std::string> items;
  QTextBlock line = form.Memo1->document()->firstBlock();
  for (int i = 0; i < form.ItemCount && line.isValid(); ++i, line = line.next()) {
    items.push_back(LocalPath(line.text()));
  }
  return items;
}

}  // namespace

void PackCommand(TForm1& form) {
  UserSeam& seam = form.Seam();
  if (form.ItemCount == 0) {
    seam.ShowMessage(&form, QStringLiteral("Выберите файлы, папки"));
    return;
  }
  const QString name = form.Edit1->text();
  if (name.isEmpty()) {
    seam.ShowMessage(&form, QStringLiteral("Нет имени файла"));
    return;
  }
  form.SaveDialog1.fileName = name + QStringLiteral(".aiof");
  if (!seam.ExecuteSave(&form, form.SaveDialog1)) return;
  const std::string archivePath = kolvex::ArchivePathFor(LocalPath(form.SaveDialog1.fileName));
  // Anything of that name, not only a file: the archive is never made over it.
  if (kolvex::PathTaken(archivePath)) {
    seam.ShowMessage(&form, QString::fromUtf8(kolvex::ArchiveExistsText));
    return;
  }

  // The whole tree is listed and every name checked before the archive exists;
  // a refusal leaves the list as it was, to be corrected.
  kolvex::EntryList list = kolvex::BuildEntryList(ListedItems(form));
  if (!list.refusal.empty()) {
    seam.ShowMessage(&form, QString::fromStdString(list.refusal));
    return;
  }
  form.ItemCount = 0;
  form.Panel1a->show();
  form.Panel1b->hide();

  ProgressFrame frame(form.Progress(), form.Seam());
  kolvex::CopyBuffer buffer;
  const bool stopped = kolvex::WriteArchive(list.entries, archivePath, frame, buffer);
  frame.End(stopped);
}
