// Qt's own texts, in the windows Qt draws for the program, in Russian.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/QtTexts.h"
#include "core/ui/UserSeam.h"
#include "testkit/TempDir.h"

namespace {

// Runs `check` on the next modal window once it shows, then closes it.
void OnNextModal(std::function<void(QWidget*)> check) {
  // Lives on the heap because this function returns before the modal window opens. The window's
  // own event loop then fires the timer, which looks again every 5 ms until a modal widget is
  // there.
  auto* timer = new QTimer;
  // The check is captured by value, since the parameter is gone by the time the timer fires. What
  // the caller's lambda refers to stays alive, because the caller is blocked in the dialog.
  QObject::connect(timer, &QTimer::timeout, [timer, check] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // Stopped before the check, which could let events run and fire the timer a second time. The
    // timer is inside its own signal here, so it is deleted later.
    timer->stop();
    timer->deleteLater();
    check(modal);
    // Ends the modal loop, so that the blocked caller goes on.
    modal->close();
  });
  timer->start(5);
}

}  // namespace

TEST(QtTexts, MessageBoxesAndTextFieldMenusSpeakRussian) {
  RussianQtTexts texts;
  ASSERT_TRUE(texts.Loaded());
  DesktopSeam seam;
  QStringList buttons;
  OnNextModal([&](QWidget* modal) {
    for (QPushButton* button : modal->findChildren<QPushButton*>()) buttons << button->text();
  });
  // Returns only after the helper has closed the box, so the buttons are gathered by then.
  seam.ShowMessage(nullptr, QStringLiteral("Готово"));
  EXPECT_EQ(buttons, QStringList{"ОК"});

  QLineEdit field;
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const QString text = action->text();
    // The range runs from А to я. One such letter is enough, because a shortcut in Latin letters
    // may follow the caption.
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
      return c >= QChar(0x0410) && c <= QChar(0x044F);
    })) << text.toStdString();
  }
}

#ifndef _WIN32
// Where the desktop offers no dialog of its own, as here, Qt's own shows, and
// it speaks Russian: labels, buttons and the columns of the file list.
TEST(QtTexts, QtsOwnFileDialogSpeaksRussianAndTheDesktopsIsNotRefused) {
  RussianQtTexts texts;
  ASSERT_TRUE(texts.Loaded());
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  DesktopSeam seam;
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    QStringList labels;
    QStringList buttons;
    QStringList columns;
    // Starts as true, so the check below also fails if the callback never ran.
    bool nativeRefused = true;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      // On failure this leaves only the lambda; the helper still closes the window.
      ASSERT_NE(dialog, nullptr);
      nativeRefused = dialog->testOption(QFileDialog::DontUseNativeDialog);
      // These are the object names Qt gives the labels inside its own dialog.
      for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        labels << dialog->findChild<QLabel*>(name)->text();
      }
      for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
        buttons << button->text();
      }
      QAbstractItemModel* files = dialog->findChild<QTreeView*>("treeView")->model();
      for (int column = 0; column < files->columnCount(); ++column) {
        columns << files->headerData(column, Qt::Horizontal).toString();
      }
    });
    FileDialog asked{QString::fromStdString(dir / "a.txt"), QStringLiteral("Файлы.ptz1|*.ptz1")};
    save ? seam.ExecuteSave(nullptr, asked) : seam.ExecuteOpen(nullptr, asked);
    EXPECT_FALSE(nativeRefused);
    EXPECT_EQ(labels, (QStringList{"Перейти к:", "&Имя файла:", "Типы файлов:"}));
    EXPECT_EQ(buttons, (QStringList{save ? "&Сохранить" : "&Открыть", "Отмена"}));
    EXPECT_EQ(columns, (QStringList{"Имя", "Размер", "Тип", "Дата изменения"}));
  }
  // The type the file list gives a folder.
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QString::fromStdString(dir.Path()))), "Папка");
}
#endif
