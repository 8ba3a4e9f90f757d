#include "core/ui/UserSeam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSettings>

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
// checks on the name that comes back. Not the desktop's dialog: those record the
// chosen files and their own state in the user's home, which this program must
// leave alone.
bool Execute(QWidget* owner, FileDialog& dialog, QFileDialog::AcceptMode mode) {
  QFileDialog box(owner);
  box.setAcceptMode(mode);
  box.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  box.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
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

int DesktopSeam::RunDialog(QDialog& dialog) {
  return dialog.exec();
}

void DesktopSeam::ShowMessage(QWidget* owner, const QString& text) {
  QMessageBox::information(owner, QStringLiteral("Kolvex"), text);
}

void DesktopSeam::ShowError(QWidget* owner, const QString& text) {
  QMessageBox::critical(owner, QStringLiteral("Kolvex"), text);
}

DesktopSeam::DesktopSeam() {
  QCoreApplication::instance()->installEventFilter(this);
  // Qt's file dialog keeps its history, last folder and view in the user's
  // settings (~/.config/QtProject.conf) when it closes, and reads them back the
  // next time. This program keeps no settings: the user's settings of this
  // process lie where no file or folder can ever be made, so nothing is written
  // and nothing from earlier runs is read.
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
  }
}

bool DesktopSeam::CtrlDown() {
  return ctrlHeld_;
}

bool DesktopSeam::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->isAutoRepeat()) break;
      // A key event carries the modifiers as they were before the key itself
      // (X11 does so), so Ctrl's own press and release speak for Ctrl.
      ctrlHeld_ = key->key() == Qt::Key_Control ? event->type() == QEvent::KeyPress
                                                : key->modifiers().testFlag(Qt::ControlModifier);
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      ctrlHeld_ = static_cast<QInputEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
      break;
    case QEvent::ApplicationDeactivate:
      // A release made while another program has the keyboard never reaches us.
      ctrlHeld_ = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void DesktopSeam::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}
