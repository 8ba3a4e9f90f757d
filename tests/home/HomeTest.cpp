// The real desktop seam in a process whose home was made empty before Qt
// started: whatever the program leaves under the user's home shows there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "splitset/ui/CollectPartsDialog.h"
#include "support/Drop.h"
#include "support/PartFiles.h"
#include "support/TempDir.h"

namespace {

const char* home = nullptr;

// Acts on each modal window in turn, once, as it is shown: the commands block
// in the windows' own event loops, so the actions run from a timer. A window
// that shows when the script is used up is closed, so a wrong turn fails the
// test instead of hanging it.
class ModalScript {
 public:
  using Step = std::function<void(QWidget*)>;

  explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  ~ModalScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps were not taken"; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // A window whose own dialog has just closed is active again, but not new.
    for (const QPointer<QWidget>& seen : seen_) {
      if (seen == modal) return;
    }
    seen_.emplace_back(modal);
    if (steps_.empty()) {
      ADD_FAILURE() << "an unexpected window: " << modal->metaObject()->className();
      modal->close();
      return;
    }
    // Run apart from the timer, which does not fire again while its own call
    // runs: a step may open a further dialog that the next step answers.
    QTimer::singleShot(0, modal, [modal, step = std::move(steps_.front())] { step(modal); });
    steps_.pop_front();
  }

  std::deque<Step> steps_;
  std::vector<QPointer<QWidget>> seen_;
  QTimer timer_;
};

QFileDialog* FileDialogOf(QWidget* modal) {
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  if (dialog == nullptr)
    ADD_FAILURE() << "expected a file dialog: " << modal->metaObject()->className();
  return dialog;
}

ModalScript::Step Cancel() {
  return [](QWidget* modal) {
    if (QFileDialog* dialog = FileDialogOf(modal)) dialog->reject();
  };
}

// Types the full path into the file-name field and presses Open or Save.
ModalScript::Step Choose(const std::string& path) {
  return [path](QWidget* modal) {
    QFileDialog* dialog = FileDialogOf(modal);
    if (dialog == nullptr) return;
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field == nullptr) {
      ADD_FAILURE() << "the file dialog has no file-name field";
      dialog->reject();
      return;
    }
    field->setText(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();
  };
}

// A message box, the split dialog, the collect-parts dialog or the help window.
ModalScript::Step CloseWindow() {
  return [](QWidget* modal) { modal->close(); };
}

std::vector<std::string> Contents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().string());
  }
  return names;
}

}  // namespace

TEST(Home, EveryDialogOpenedUsedAndCancelledLeavesTheHomeEmpty) {
  TempDir files;
  const std::string big = files / "film.avi";
  const std::string small = files / "note.txt";
  WriteFile(big, PatternBytes(5000));
  WriteFile(small, "short");
  std::vector<std::string> parts =
      WriteSplitSet(big, files / "film", kolvex::MakeEqualPlan(5000, 3));
  WriteFile(files / "backup.aiof", "");
  {
    DesktopSeam seam;
    TForm1 form(seam);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    {
      // Split: cancelled at once; a source too small, told in a message box;
      // a source of the right size up to the split dialog.
      ModalScript script({Cancel(), Choose(small), Choose(files / "n"), CloseWindow(), Choose(big),
                          Choose(files / "f"), CloseWindow()});
      for (int i = 0; i < 3; ++i) QTest::mouseClick(form.Label1, Qt::LeftButton);
    }
    {
      // Join by names, cancelled; by hand up to the collect-parts dialog and
      // its own open dialog.
      ModalScript script({Cancel(), Choose(parts[0]), Choose(files / "joined"),
                          [](QWidget* modal) {
                            auto* dialog = qobject_cast<TForm3*>(modal);
                            ASSERT_NE(dialog, nullptr);
                            QTest::mouseClick(dialog->Panel1, Qt::LeftButton);
                            dialog->close();
                          },
                          Cancel()});
      QTest::mouseClick(form.Label3, Qt::LeftButton);
      form.CheckBox1->setChecked(false);
      QTest::mouseClick(form.Label3, Qt::LeftButton);
    }
    {
      // Restore up to the folder's name; pack up to the archive's name; help.
      ModalScript script({Choose(files / "backup.aiof"), Cancel(), Cancel(), CloseWindow()});
      QTest::mouseClick(form.Label5, Qt::LeftButton);
      QTest::mouseClick(form.Label4, Qt::LeftButton);
      DropPaths(&form, {big});
      QTest::mouseClick(form.Panel5b, Qt::LeftButton);
      QTest::mouseClick(form.Panel3b, Qt::LeftButton);
      QTest::mouseClick(form.Button2, Qt::LeftButton);
    }
  }
  EXPECT_EQ(Contents(home), std::vector<std::string>{});
}

int main(int argc, char** argv) {
  // A new, empty home and the places the desktop's rules derive from it, set
  // before Qt reads any of them.
  TempDir fresh;
  home = fresh.Path().c_str();
  ::setenv("HOME", home, 1);
  ::setenv("XDG_CONFIG_HOME", (fresh / ".config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (fresh / ".local/share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (fresh / ".local/state").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (fresh / ".cache").c_str(), 1);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
