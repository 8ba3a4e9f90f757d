#include <QFileDialog>
#include <QSettings>

#include "core/ui/SystemFileDialog.h"

namespace {

// "Files.ptz1|*.ptz1" becomes Qt's "Files.ptz1 (*.ptz1)"; a description without
// a pattern matches every file.
QString QtFilter(const QString& filter) {
  if (filter.isEmpty()) return {};
  QStringList parts = filter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString pattern = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
    filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern.replace(';', ' '));
  }
  return filters.join(QStringLiteral(";;"));
}

// Qt's file dialog keeps its history, last folder and view in the user's
// settings (~/.config/QtProject.conf) when it closes, and reads them back the
// next time. This program keeps no settings: the user's settings of this
// process lie where no file or folder can ever be made, so nothing is written
// and nothing from earlier runs is read.
void KeepNoSettings() {
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
  }
}

}  // namespace

// The desktop's own dialog where its platform theme brings one (KDE's, GNOME's
// through its theme or portal), as users know it from every other program;
// elsewhere Qt's own. The desktop's may remember recent files, as it does for
// every program; this program itself keeps nothing.
bool ShowSystemFileDialog(QWidget* owner, FileDialog& dialog, bool save) {
  KeepNoSettings();
  QFileDialog box(owner);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  box.setOptions(QFileDialog::DontConfirmOverwrite);
  box.setNameFilter(QtFilter(dialog.filter));
  if (!dialog.fileName.isEmpty()) box.selectFile(dialog.fileName);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  dialog.fileName = box.selectedFiles().constFirst();
  return true;
}
