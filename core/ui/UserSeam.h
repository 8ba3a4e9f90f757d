#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

// A file dialog of the main window: it keeps its file name and filter between
// uses, as the commands expect. The filter uses the "Description|pattern" form.
struct FileDialog {
  QString fileName;
  QString filter;
};

// Everything a command asks of the user, or of the desktop, goes through here,
// so that tests and other front ends can answer without a person.
class UserSeam {
 public:
  virtual ~UserSeam() = default;
  // Shows an open or save dialog starting at dialog.fileName; on OK stores the
  // chosen full path there and returns true.
  virtual bool ExecuteOpen(QWidget* owner, FileDialog& dialog) = 0;
  virtual bool ExecuteSave(QWidget* owner, FileDialog& dialog) = 0;
  // Shows one of the program's own dialogs modally and returns its result
  // once it has closed.
  virtual int RunDialog(QDialog& dialog) = 0;
  // A refusal or notice: a modal message box with one fixed text.
  virtual void ShowMessage(QWidget* owner, const QString& text) = 0;
  // An unexpected failure, with the file name and the system's reason.
  virtual void ShowError(QWidget* owner, const QString& text) = 0;
  // Whether Ctrl is held now, read without waiting.
  virtual bool CtrlDown() = 0;
  // Asks the desktop to open an address; the result is not looked at.
  virtual void OpenUrl(const QUrl& url) = 0;
};

// The real desktop: the system's file dialogs, Qt's message boxes, and the Ctrl
// state read without waiting: on Windows the thread's key state, elsewhere as
// the key events this program's windows received tell it.
class DesktopSeam : public QObject, public UserSeam {
 public:
  DesktopSeam();
  bool ExecuteOpen(QWidget* owner, FileDialog& dialog) override;
  bool ExecuteSave(QWidget* owner, FileDialog& dialog) override;
  int RunDialog(QDialog& dialog) override;
  void ShowMessage(QWidget* owner, const QString& text) override;
  void ShowError(QWidget* owner, const QString& text) override;
  bool CtrlDown() override;
  void OpenUrl(const QUrl& url) override;

#ifndef _WIN32
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ctrlHeld_ = false;
#endif
};
