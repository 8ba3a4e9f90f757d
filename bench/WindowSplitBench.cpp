// Splits one file into three equal parts through the main window's own handler,
// as a user would: a click on "Разделить файл на части", the file dialogs
// answered from the command line, "3" picked in the split dialog and
// "Выполнить" pressed (by the tests' own dialog driver). Prints the seconds from the click to the
// handler's end (the dialogs take a few milliseconds of it); the gap to the engine's split is the
// price of the gauge and of processing events between blocks. Meant for the offscreen platform
// (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>
#include <chrono>
#include <cstdio>

#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "splitset/ui/SplitDialog.h"
#include "support/DialogDriver.h"

namespace {

// Answers the open and save dialogs with the two paths given, reads Ctrl as the
// desktop does (its key-event watch included), and keeps any message or error so
// that a split that did not happen is never timed as one.
class BenchSeam : public DesktopSeam {
 public:
  BenchSeam(const QString& source, const QString& base) : answers_{source, base} {}

  bool ExecuteOpen(QWidget*, FileDialog& dialog) override { return Answer(dialog); }
  bool ExecuteSave(QWidget*, FileDialog& dialog) override { return Answer(dialog); }
  // Picks "3" in the split dialog and presses "Выполнить", as the tests do.
  int RunDialog(QDialog& dialog) override {
    auto* split = qobject_cast<TForm2*>(&dialog);
    if (split == nullptr) {
      problems << QStringLiteral("an unexpected dialog: ") + dialog.windowTitle();
      return QDialog::Rejected;
    }
    bool leftOpen = false;
    const int result = DriveDialog(
        dialog, [split](QDialog&) { ChooseEqualPartsAndExecute(*split, 3); }, leftOpen);
    executed = true;
    if (leftOpen) problems << QStringLiteral("the split dialog stayed open");
    return result;
  }
  void ShowMessage(QWidget*, const QString& text) override { problems << text; }
  void ShowError(QWidget*, const QString& text) override { problems << text; }
  void OpenUrl(const QUrl&) override {}

  QStringList problems;
  bool executed = false;

 private:
  bool Answer(FileDialog& dialog) {
    if (next_ >= answers_.size()) return false;
    dialog.fileName = answers_[next_++];
    return true;
  }

  QStringList answers_;
  qsizetype next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: window_split_bench SOURCE BASE\n");
    return 2;
  }
  BenchSeam seam(args[1], args[2]);
  TForm1 form(seam);
  form.show();
  QCoreApplication::processEvents();

  const auto start = std::chrono::steady_clock::now();
  QTest::mouseClick(form.Label1, Qt::LeftButton);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

  if (!seam.executed) seam.problems << QStringLiteral("the split dialog was never driven");
  if (!form.Label2->isVisible()) seam.problems << QStringLiteral("no \"Всё! Готово\" at the end");
  if (!seam.problems.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(seam.problems.join('\n')));
    return 1;
  }
  std::printf("%.6f\n", took.count());
  return 0;
}
