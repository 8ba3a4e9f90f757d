#pragma once

#include <QString>
#include <optional>

#include "core/ui/UserSeam.h"

// The seam of a command started with a file the user handed over: its first
// open dialog is not shown but answered with that file, as though the user had
// chosen it there; everything else goes to the window's own seam.
class GivenFileSeam : public UserSeam {
 public:
  GivenFileSeam(UserSeam& seam, const QString& path) : seam_(seam), path_(path) {}

  bool ExecuteOpen(QWidget* owner, FileDialog& dialog) override {
    if (!path_) return seam_.ExecuteOpen(owner, dialog);
    dialog.fileName = *path_;
    path_.reset();
    return true;
  }
  bool ExecuteSave(QWidget* owner, FileDialog& dialog) override {
    return seam_.ExecuteSave(owner, dialog);
  }
  int RunDialog(QDialog& dialog) override { return seam_.RunDialog(dialog); }
  void ShowMessage(QWidget* owner, const QString& text) override { seam_.ShowMessage(owner, text); }
  void ShowError(QWidget* owner, const QString& text) override { seam_.ShowError(owner, text); }
  bool CtrlDown() override { return seam_.CtrlDown(); }
  void OpenUrl(const QUrl& url) override { seam_.OpenUrl(url); }

 private:
  UserSeam& seam_;
  std::optional<QString> path_;
};
