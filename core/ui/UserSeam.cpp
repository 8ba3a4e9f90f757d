#include "core/ui/UserSeam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>

#include "core/ui/SystemFileDialog.h"

#ifdef _WIN32
#include <windows.h>
#endif

bool DesktopSeam::ExecuteOpen(QWidget* owner, FileDialog& dialog) {
  return ShowSystemFileDialog(owner, dialog, false);
}

bool DesktopSeam::ExecuteSave(QWidget* owner, FileDialog& dialog) {
  return ShowSystemFileDialog(owner, dialog, true);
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

void DesktopSeam::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

#ifdef _WIN32

DesktopSeam::DesktopSeam() = default;

// The thread's key state, as the system keeps it from the key messages this
// thread has taken in: it follows Ctrl also while the system's file dialog has
// the keyboard, whose keys never reach Qt, so a Ctrl let go there is not taken
// for one still held when the copy starts. Key events would miss that.
bool DesktopSeam::CtrlDown() {
  return GetKeyState(VK_CONTROL) < 0;  // the high bit: down; either Ctrl key
}

#else

DesktopSeam::DesktopSeam() {
  QCoreApplication::instance()->installEventFilter(this);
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

#endif
