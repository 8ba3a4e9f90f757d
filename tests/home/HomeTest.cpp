// The real desktop seam in a process whose home (on Windows: the user's part
// of the registry) was made empty before Qt started: whatever the program
// leaves there shows.

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <QApplication>
#include <QCheckBox>
#include <QDir>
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
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "splitset/ui/CollectPartsDialog.h"
#include "support/Drop.h"
#include "support/PartFiles.h"
#include "support/WindowsDisplay.h"
#include "testkit/TempDir.h"

namespace {

#ifdef _WIN32
// The key that stands in for HKEY_CURRENT_USER while the tests run.
HKEY userKey = nullptr;

// The system's file dialog this thread shows now, if any.
HWND SystemDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[8];
        if (!IsWindowVisible(window) || GetClassNameW(window, name, 8) == 0 ||
            std::wstring(name) != L"#32770")
          return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string Utf8(const std::wstring& text) {
  return QString::fromStdWString(text).toStdString();
}

// Every key below `key` that holds a value, as "path\name".
void ValuesBelow(HKEY key, const std::wstring& path, std::vector<std::string>& found) {
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    found.push_back(Utf8(path + L"\\" + name));
  }
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    ValuesBelow(sub, path.empty() ? name : path + L"\\" + name, found);
    RegCloseKey(sub);
  }
}
#else
const char* home = nullptr;
#endif

// A window shown modally: one of Qt's, or on Windows the system's file dialog.
struct Modal {
  QWidget* widget = nullptr;
#ifdef _WIN32
  HWND system = nullptr;
#endif
};

// Acts on each modal window in turn, once, as it is shown: the commands block
// in the windows' own event loops, so the actions run from a timer. A window
// that shows when the script is used up is closed, so a wrong turn fails the
// test instead of hanging it.
class ModalScript {
 public:
  using Step = std::function<void(Modal)>;

  explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  ~ModalScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps were not taken"; }

 private:
  void Poll() {
    Modal modal;
#ifdef _WIN32
    // The system's dialog runs its own loop, in which Qt's timers still fire.
    modal.system = SystemDialog();
    if (modal.system != nullptr) {
      for (HWND seen : seenSystem_) {
        if (seen == modal.system) return;
      }
      seenSystem_.push_back(modal.system);
    } else {
      modal.widget = QApplication::activeModalWidget();
    }
    if (modal.widget == nullptr && modal.system == nullptr) return;
#else
    modal.widget = QApplication::activeModalWidget();
    if (modal.widget == nullptr) return;
#endif
    if (modal.widget != nullptr) {
      // A window whose own dialog has just closed is active again, but not new.
      for (const QPointer<QWidget>& seen : seen_) {
        if (seen == modal.widget) return;
      }
      seen_.emplace_back(modal.widget);
    }
    if (steps_.empty()) {
      ADD_FAILURE() << "an unexpected window";
      Dismiss(modal);
      return;
    }
    // Run apart from the timer, which does not fire again while its own call
    // runs: a step may open a further dialog that the next step answers.
    QTimer::singleShot(0, &timer_, [modal, step = std::move(steps_.front())] { step(modal); });
    steps_.pop_front();
  }

  static void Dismiss(Modal modal) {
#ifdef _WIN32
    if (modal.system != nullptr) {
      PostMessageW(modal.system, WM_COMMAND, IDCANCEL, 0);
      return;
    }
#endif
    modal.widget->close();
  }

  std::deque<Step> steps_;
  std::vector<QPointer<QWidget>> seen_;
#ifdef _WIN32
  std::vector<HWND> seenSystem_;
#endif
  QTimer timer_;
};

#ifdef _WIN32
ModalScript::Step Cancel() {
  return [](Modal modal) {
    if (modal.system == nullptr) {
      ADD_FAILURE() << "expected the system's file dialog";
      modal.widget->close();
      return;
    }
    PostMessageW(modal.system, WM_COMMAND, IDCANCEL, 0);
  };
}

// Types the full path into the file-name field and presses Open or Save.
ModalScript::Step Choose(const std::string& path) {
  return [path](Modal modal) {
    if (modal.system == nullptr) {
      ADD_FAILURE() << "expected the system's file dialog";
      modal.widget->close();
      return;
    }
    // The file-name box: a combo box in the dialogs since Windows 2000, an edit before.
    const int field = GetDlgItem(modal.system, cmb13) != nullptr ? cmb13 : edt1;
    const std::wstring text = QDir::toNativeSeparators(QString::fromStdString(path)).toStdWString();
    SetDlgItemTextW(modal.system, field, text.c_str());
    PostMessageW(modal.system, WM_COMMAND, IDOK, 0);
  };
}
#else
QFileDialog* FileDialogOf(QWidget* modal) {
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  if (dialog == nullptr)
    ADD_FAILURE() << "expected a file dialog: " << modal->metaObject()->className();
  return dialog;
}

ModalScript::Step Cancel() {
  return [](Modal modal) {
    if (QFileDialog* dialog = FileDialogOf(modal.widget)) dialog->reject();
  };
}

// Types the full path into the file-name field and presses Open or Save.
ModalScript::Step Choose(const std::string& path) {
  return [path](Modal modal) {
    QFileDialog* dialog = FileDialogOf(modal.widget);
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
#endif

// A message box, the split dialog, the collect-parts dialog or the help window.
ModalScript::Step CloseWindow() {
  return [](Modal modal) {
    if (modal.widget == nullptr) {
      ADD_FAILURE() << "expected a window of the program's own";
      return;
    }
    modal.widget->close();
  };
}

#ifdef _WIN32
// What the program left in the user's part of the registry. The system's
// shell and its file dialogs keep their own state under Software\Microsoft,
// for every program that shows them; that is not this program's doing.
std::vector<std::string> Left() {
  std::vector<std::string> found;
  ValuesBelow(userKey, L"", found);
  std::erase_if(
      found, [](const std::string& path) { return path.rfind("Software\\Microsoft\\", 0) == 0; });
  return found;
}
#else
// What the program left in the home.
std::vector<std::string> Left() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    names.push_back(entry.path().string());
  }
  return names;
}
#endif

}  // namespace

TEST(Home, EveryDialogOpenedUsedAndCancelledLeavesTheHomeEmpty) {
#ifdef _WIN32
  if (!SystemShowsWindows()) GTEST_SKIP() << "the system's file dialogs need a display";
#endif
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
                          [](Modal modal) {
                            auto* dialog = qobject_cast<TForm3*>(modal.widget);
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
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

int main(int argc, char** argv) {
#ifdef _WIN32
  // A new, empty key in the place of the user's part of the registry, set
  // before Qt reads any of it; removed again at the end.
  const std::wstring name = L"Software\\Kolvex home test " + std::to_wstring(GetCurrentProcessId());
  if (RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &userKey, nullptr) != ERROR_SUCCESS ||
      RegOverridePredefKey(HKEY_CURRENT_USER, userKey) != ERROR_SUCCESS) {
    return 2;
  }
#else
  // A new, empty home and the places the desktop's rules derive from it, set
  // before Qt reads any of them.
  TempDir fresh;
  home = fresh.Path().c_str();
  ::setenv("HOME", home, 1);
  ::setenv("XDG_CONFIG_HOME", (fresh / ".config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (fresh / ".local/share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (fresh / ".local/state").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (fresh / ".cache").c_str(), 1);
#endif
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
#ifdef _WIN32
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(userKey);
  RegDeleteTreeW(HKEY_CURRENT_USER, name.c_str());
#endif
  return result;
}
