/*
 * Plays the user from two queues: file dialogs take the next answer, the program's own dialogs the
 * next action, each used once. An empty queue fails the test, yet the command goes on as if the
 * user had cancelled.
 */
#include "support/ScriptedSeam.h"

#include <gtest/gtest.h>

#include "support/DialogDriver.h"

bool ScriptedSeam::Execute(bool save, FileDialog& dialog) {
  // Noted before the answer replaces fileName, so it keeps the name the program proposed.
  dialogs.push_back({save, dialog.fileName, dialog.filter});
  if (answers.empty()) {
    ADD_FAILURE() << "a file dialog was shown with no scripted answer";
    return false;
  }
  std::optional<QString> answer = answers.front();
  answers.pop_front();
  if (!answer) return false;
  dialog.fileName = *answer;
  return true;
}

bool ScriptedSeam::ExecuteOpen(QWidget*, FileDialog& dialog) {
  return Execute(false, dialog);
}

bool ScriptedSeam::ExecuteSave(QWidget*, FileDialog& dialog) {
  return Execute(true, dialog);
}

int ScriptedSeam::RunDialog(QDialog& dialog) {
  ++dialogsRun;
  std::function<void(QDialog&)> action = [](QDialog& shown) {
    ADD_FAILURE() << "a dialog was shown with no scripted action: "
                  << shown.windowTitle().toStdString();
  };
  if (!dialogActions.empty()) {
    action = std::move(dialogActions.front());
    // Taken off the queue before it runs, so a dialog opened by the action gets the next one.
    dialogActions.pop_front();
  }
  bool leftOpen = false;
  const int result = DriveDialog(dialog, action, leftOpen);
  if (leftOpen) ADD_FAILURE() << "the dialog stayed open: " << dialog.windowTitle().toStdString();
  return result;
}

void ScriptedSeam::ShowMessage(QWidget*, const QString& text) {
  messages << text;
  if (onMessage) onMessage(text);
}

void ScriptedSeam::ShowError(QWidget*, const QString& text) {
  errors << text;
}
