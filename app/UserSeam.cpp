#include "app/UserSeam.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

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

// Qt's own dialog, without the overwrite question: the commands make their own
// checks on the name that comes back.
bool Execute(QWidget* owner, FileDialog& dialog, QFileDialog::AcceptMode mode) {
  QFileDialog box(owner);
  box.setAcceptMode(mode);
  box.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setNameFilter(QtFilter(dialog.filter));
  if (!dialog.fileName.isEmpty()) box.selectFile(dialog.fileName);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  dialog.fileName = box.selectedFiles().constFirst();
  return true;
}

}  // namespace

bool DesktopSeam::ExecuteOpen(QWidget* owner, FileDialog& dialog) {
  return Execute(owner, dialog, QFileDialog::AcceptOpen);
}

bool DesktopSeam::ExecuteSave(QWidget* owner, FileDialog& dialog) {
  return Execute(owner, dialog, QFileDialog::AcceptSave);
}

void DesktopSeam::ShowMessage(QWidget* owner, const QString& text) {
  QMessageBox::information(owner, QStringLiteral("Kolvex"), text);
}

void DesktopSeam::ShowError(QWidget* owner, const QString& text) {
  QMessageBox::critical(owner, QStringLiteral("Kolvex"), text);
}

bool DesktopSeam::CtrlDown() {
  // The state the event queue last delivered: no round trip to the display server.
  return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

void DesktopSeam::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}
