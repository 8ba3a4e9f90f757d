#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/ui/UserSeam.h"

// Answers the commands' questions from a script and remembers what was asked.
class ScriptedSeam : public UserSeam {
 public:
  // What a file dialog saw when it was shown.
  struct Shown {
    bool save;
    QString fileName;
    QString filter;
  };

  // Answers for the next file dialogs, in order; std::nullopt cancels.
  std::deque<std::optional<QString>> answers;
  std::vector<Shown> dialogs;
  QStringList messages;
  QStringList errors;
  std::vector<QUrl> openedUrls;
  // Asked after every few blocks of a copy; true stops it as a held Ctrl would.
  std::function<bool()> ctrl = [] { return false; };
  // Runs when a message box would show, before the command goes on.
  std::function<void(const QString&)> onMessage;

  // Actions for the next dialogs of the program's own (split, collect parts,
  // help), in order: each runs once its dialog shows and must close it, as the
  // user would. A dialog with no action left fails the test and is cancelled.
  std::deque<std::function<void(QDialog&)>> dialogActions;
  int dialogsRun = 0;

  // The next dialog must be a `Dialog`; `action` then works on it.
  template <class Dialog>
  void OnDialog(std::function<void(Dialog&)> action) {
    dialogActions.emplace_back([action](QDialog& shown) {
      auto* dialog = qobject_cast<Dialog*>(&shown);
      if (dialog == nullptr) {
        ADD_FAILURE() << "an unexpected dialog: " << shown.windowTitle().toStdString();
        return;
      }
      action(*dialog);
    });
  }

  void Answer(const QString& path) { answers.emplace_back(path); }
  void Answer(const std::string& path) { answers.emplace_back(QString::fromStdString(path)); }
  void Cancel() { answers.emplace_back(std::nullopt); }

  bool ExecuteOpen(QWidget* owner, FileDialog& dialog) override;
  bool ExecuteSave(QWidget* owner, FileDialog& dialog) override;
  int RunDialog(QDialog& dialog) override;
  void ShowMessage(QWidget* owner, const QString& text) override;
  void ShowError(QWidget* owner, const QString& text) override;
  bool CtrlDown() override { return ctrl(); }
  void OpenUrl(const QUrl& url) override { openedUrls.push_back(url); }

 private:
  bool Execute(bool save, FileDialog& dialog);
};
