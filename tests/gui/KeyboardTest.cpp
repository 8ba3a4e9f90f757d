#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QUrl>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/Controls.h"
#include "splitset/ui/CollectPartsDialog.h"
#include "splitset/ui/SplitDialog.h"
#include "support/Drop.h"
#include "support/ItemListWindow.h"
#include "support/JoinWindow.h"
#include "support/PartFiles.h"
#include "support/QStringPrint.h"
#include "support/ScriptedSeam.h"
#include "testkit/TempDir.h"

namespace {

// Gives a shown window the keyboard, as the desktop gives it to the window in front.
void Activate(QWidget* window) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

QWidget* Focus() {
  return QApplication::focusWidget();
}

// What a screen reader calls a control.
QString NameOf(QWidget* control) {
  return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// The controls Tab takes the focus to, from where it is until it comes round
// again, by the names a screen reader reads for them.
QStringList TabRound() {
  QWidget* start = Focus();
  QStringList names{NameOf(start)};
  for (int i = 0; i < 30; ++i) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    if (Focus() == start) return names;
    names << NameOf(Focus());
  }
  ADD_FAILURE() << "Tab never came back to where it started";
  return names;
}

// Puts paths on the clipboard as a file manager copies files.
void CopyPaths(const std::vector<std::string>& paths) {
  auto* copied = new QMimeData;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  copied->setUrls(urls);
  if (!urls.isEmpty()) copied->setText(urls.constFirst().toString());
  QGuiApplication::clipboard()->setMimeData(copied);
}

// How a control can be pressed.
enum class Way { Click, Space, Enter, ReaderPress };

const char* NameOf(Way way) {
  switch (way) {
    case Way::Click:
      return "click";
    case Way::Space:
      return "Space";
    case Way::Enter:
      return "Enter";
    case Way::ReaderPress:
      return "a screen reader's press";
  }
  return "";
}

// Presses a control with the mouse, with a key once Tab has brought the focus
// to it, or as a screen reader does; returns when what it started has ended.
void Press(QWidget* control, Way way) {
  switch (way) {
    case Way::Click:
      QTest::mouseClick(control, Qt::LeftButton);
      return;
    case Way::Space:
    case Way::Enter:
      control->setFocus(Qt::TabFocusReason);
      QTest::keyClick(control, way == Way::Space ? Qt::Key_Space : Qt::Key_Return);
      return;
    case Way::ReaderPress: {
      QAccessibleActionInterface* actions =
          QAccessible::queryAccessibleInterface(control)->actionInterface();
      ASSERT_NE(actions, nullptr);
      ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
      actions->doAction(QAccessibleActionInterface::pressAction());
      // The reader's call returns at once; the press follows from the event loop
      // (Qt's own buttons show themselves held down for a moment first).
      auto* button = qobject_cast<QAbstractButton*>(control);
      for (int i = 0; i < 500 && button != nullptr && button->isDown(); ++i) QTest::qWait(10);
      EXPECT_FALSE(button != nullptr && button->isDown());
      QCoreApplication::processEvents();
      return;
    }
  }
}

constexpr Way kEveryWay[] = {Way::Click, Way::Space, Way::Enter, Way::ReaderPress};

// A control of a shown window takes the focus first as from the mouse, which
// changes nothing in its look, then from the keyboard: a rectangle of every
// other pixel, inverted against the face, appears within `inside` (a panel's
// face, clear of its bevel), and nothing else changes.
void ExpectFocusRectangle(QWidget* window, QWidget* control, QRect inside) {
  SCOPED_TRACE(NameOf(control).toStdString());
  Activate(window);
  const QImage unfocused = control->grab().toImage();
  control->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(control->hasFocus());
  EXPECT_TRUE(control->grab().toImage() == unfocused);

  QTest::keyClick(control, Qt::Key_Tab);
  QTest::keyClick(Focus(), Qt::Key_Backtab);
  ASSERT_TRUE(control->hasFocus());
  const QImage focused = control->grab().toImage();
  QRect ring;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) != unfocused.pixel(x, y)) ring |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(ring.isEmpty());
  EXPECT_TRUE(inside.contains(ring))
      << ring.x() << "," << ring.y() << " " << ring.width() << "x" << ring.height();
  const QColor face = control->palette().color(control->backgroundRole());
  const QColor dots(face.red() ^ 0xFF, face.green() ^ 0xFF, face.blue() ^ 0xFF);
  int changedOnTop = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
      const bool onEdge =
          x == ring.left() || x == ring.right() || y == ring.top() || y == ring.bottom();
      EXPECT_TRUE(onEdge) << x << "," << y;
      EXPECT_EQ(focused.pixelColor(x, y), dots) << x << "," << y;
      if (y == ring.top()) ++changedOnTop;
    }
  }
  EXPECT_NEAR(changedOnTop, ring.width() / 2, 1);
}

}  // namespace

TEST(Keyboard, TabTakesTheFocusThroughTheMainWindowInTheDesignsOrder) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  Activate(&form);
  EXPECT_EQ(Focus(), form.Label1);
  EXPECT_EQ(TabRound(), QStringList({"Разделить файл на части", "Собрать части файла",
                                     "Авт. сборка файла", "Собрать всё в один файл",
                                     "Восстановить файлы, папки", "Закрыть", "Справка"}));

  // The item list, opened from the keyboard, has the focus on its list; closed,
  // the focus is back on the caption that opened it.
  form.Label4->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form.Label4, Qt::Key_Return);
  EXPECT_EQ(Focus(), form.Memo1);
  EXPECT_EQ(TabRound(), QStringList({"Список файлов и папок", "Ввод имени файла", "Удалить",
                                     "Выполнить", "Закрыть"}));
  form.Panel3b->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form.Panel3b, Qt::Key_Space);
  EXPECT_TRUE(form.Panel1a->isVisible());
  EXPECT_EQ(Focus(), form.Label4);
}

TEST(Keyboard, TabTakesTheFocusThroughTheDialogsInTheDesignsOrder) {
  TForm2 split(nullptr, 1000);
  split.show();
  Activate(&split);
  EXPECT_EQ(Focus(), split.ScrollBar1);
  // Of the radio buttons only the chosen one, as in a Windows dialog; the arrows move among them.
  EXPECT_EQ(TabRound(), QStringList({"Размер первой части", "2", "Выполнить", "Прекратить"}));
  split.RadioButton1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(split.RadioButton1, Qt::Key_Right);
  EXPECT_TRUE(split.RadioButton2->isChecked());
  split.close();

  // Collecting three parts from the keyboard alone: "Выполнить" takes the
  // place of "Добавить" and the focus with it.
  TempDir dir;
  const std::vector<std::string> parts = SplitClip(dir, 3);
  JoinWindow window(false);
  window.seam.Answer(parts[0]);
  window.seam.Answer(dir / "joined");
  window.seam.Answer(parts[2]);
  window.seam.Answer(parts[1]);
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    Activate(&dialog);
    EXPECT_EQ(Focus(), dialog.Memo1);
    EXPECT_EQ(TabRound(), QStringList({"Выбранные части", "Добавить", "Прекратить"}));
    QTest::keyClick(Focus(), Qt::Key_Tab);
    ASSERT_EQ(Focus(), dialog.Panel1);
    QTest::keyClick(dialog.Panel1, Qt::Key_Space);
    QTest::keyClick(dialog.Panel1, Qt::Key_Space);
    EXPECT_EQ(Focus(), dialog.Panel2);
    EXPECT_EQ(TabRound(), QStringList({"Выполнить", "Прекратить", "Выбранные части"}));
    QTest::keyClick(dialog.Panel2, Qt::Key_Return);
  });
  window.Join();
  EXPECT_EQ(ReadFile(dir / "joined.mov"), ReadFile(dir / "clip.mov"));
}

TEST(Keyboard, EveryWayOfPressingTheMainWindowsControlsDoesWhatAClickDoes) {
  TempDir dir;
  WriteFile(dir / "a.txt", "");
  WriteFile(dir / "b.txt", "");
  struct Case {
    const char* what;
    std::function<QWidget*(TForm1&)> control;
    // Readies the window (the item list, items) and the seam's answers.
    std::function<void(TForm1&, ScriptedSeam&)> before;
    std::function<void(TForm1&, ScriptedSeam&)> check;
  };
  auto openList = [&](TForm1& form, ScriptedSeam&) {
    QTest::mouseClick(form.Label4, Qt::LeftButton);
    DropPaths(&form, {dir / "a.txt"});
    DropPaths(&form, {dir / "b.txt"});
  };
  auto cancelOpen = [](TForm1&, ScriptedSeam& seam) { seam.Cancel(); };
  auto askedToOpen = [](const QString& filter) {
    return [filter](TForm1&, ScriptedSeam& seam) {
      ASSERT_EQ(seam.dialogs.size(), 1u);
      EXPECT_FALSE(seam.dialogs[0].save);
      EXPECT_EQ(seam.dialogs[0].filter, filter);
    };
  };
  const Case cases[] = {
      {"split", [](TForm1& f) { return f.Label1; }, cancelOpen, askedToOpen("")},
      {"join", [](TForm1& f) { return f.Label3; }, cancelOpen, askedToOpen("Файлы.ptz1|*.ptz1")},
      {"item list", [](TForm1& f) { return f.Label4; }, nullptr,
       [](TForm1& f, ScriptedSeam&) { EXPECT_TRUE(f.Panel1b->isVisible()); }},
      {"restore", [](TForm1& f) { return f.Label5; }, cancelOpen, askedToOpen("Файлы.aiof|*.aiof")},
      {"help", [](TForm1& f) { return f.Button2; },
       [](TForm1&, ScriptedSeam& seam) {
         seam.OnDialog<TForm5>([](TForm5& help) { help.close(); });
       },
       [](TForm1&, ScriptedSeam& seam) { EXPECT_EQ(seam.dialogsRun, 1); }},
      {"close", [](TForm1& f) { return f.Button1; }, nullptr,
       [](TForm1& f, ScriptedSeam&) { EXPECT_FALSE(f.isVisible()); }},
      {"remove", [](TForm1& f) { return f.Panel4b; }, openList,
       [&](TForm1& f, ScriptedSeam&) {
         EXPECT_EQ(f.Memo1->toPlainText(), ListedPath(dir / "a.txt"));
       }},
      {"pack", [](TForm1& f) { return f.Panel5b; },
       [&](TForm1& f, ScriptedSeam& seam) {
         openList(f, seam);
         seam.Cancel();
       },
       [](TForm1&, ScriptedSeam& seam) {
         ASSERT_EQ(seam.dialogs.size(), 1u);
         EXPECT_TRUE(seam.dialogs[0].save);
       }},
      {"close the list", [](TForm1& f) { return f.Panel3b; }, openList,
       [](TForm1& f, ScriptedSeam&) { EXPECT_TRUE(f.Panel1a->isVisible()); }},
  };
  for (Way way : kEveryWay) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " by " + NameOf(way));
      ScriptedSeam seam;
      TForm1 form(seam);
      form.show();
      Activate(&form);
      if (c.before) c.before(form, seam);
      Press(c.control(form), way);
      c.check(form, seam);
      EXPECT_TRUE(seam.answers.empty());
      EXPECT_TRUE(seam.errors.isEmpty());
    }
  }
}

TEST(Keyboard, EveryWayOfPressingTheDialogsPanelsDoesWhatAClickDoes) {
  TempDir dir;
  const std::vector<std::string> parts = SplitClip(dir, 2);
  for (Way way : kEveryWay) {
    SCOPED_TRACE(NameOf(way));
    for (bool execute : {true, false}) {
      TForm2 split(nullptr, 1000);
      split.show();
      Activate(&split);
      Press(execute ? split.Panel8 : split.Panel9, way);
      EXPECT_FALSE(split.isVisible());
      EXPECT_EQ(split.result() == QDialog::Accepted, execute);
    }

    std::filesystem::remove(dir / "joined.mov");
    JoinWindow window(false);
    window.seam.Answer(parts[0]);
    window.seam.Answer(dir / "joined");
    window.seam.Answer(parts[1]);
    WhenCollecting(window.seam, [&](TForm3& dialog) {
      Activate(&dialog);
      Press(dialog.Panel1, way);  // "Добавить"
      ASSERT_TRUE(dialog.Panel2->isVisible());
      Press(dialog.Panel2, way);  // "Выполнить"
    });
    window.Join();
    EXPECT_EQ(ReadFile(dir / "joined.mov"), ReadFile(dir / "clip.mov"));

    window.seam.Answer(parts[0]);
    window.seam.Answer(dir / "other");
    WhenCollecting(window.seam, [&](TForm3& dialog) {
      Activate(&dialog);
      Press(dialog.Panel3, way);  // "Прекратить"
      EXPECT_FALSE(dialog.isVisible());
    });
    window.Join();
    EXPECT_FALSE(Exists(dir / "other.mov"));
  }
}

TEST(Keyboard, SpaceHoldsAPanelDownAsTheMouseDoesAndClicksOnlyWhenLetGoOnIt) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir / name, "");
  ItemListWindow w;
  Activate(&w.form);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) DropPaths(&w.form, {dir / name});

  w.form.Panel4b->setFocus(Qt::TabFocusReason);
  QTest::keyPress(w.form.Panel4b, Qt::Key_Space);
  EXPECT_EQ(w.form.Panel4b->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(w.form.Items->Count(), 3);
  QTest::keyRelease(w.form.Panel4b, Qt::Key_Space);
  EXPECT_EQ(w.form.Panel4b->frameShadow(), QFrame::Raised);
  EXPECT_EQ(w.form.Items->Count(), 2);

  // Tab away while held: raised again, and nothing removed.
  QTest::keyPress(w.form.Panel4b, Qt::Key_Space);
  QTest::keyClick(w.form.Panel4b, Qt::Key_Tab);
  EXPECT_EQ(w.form.Panel4b->frameShadow(), QFrame::Raised);
  QTest::keyRelease(Focus(), Qt::Key_Space);
  EXPECT_EQ(w.form.Items->Count(), 2);

  // Enter held down clicks once, not once for each repeat.
  w.form.Panel4b->setFocus(Qt::TabFocusReason);
  QTest::keyPress(w.form.Panel4b, Qt::Key_Return);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(w.form.Panel4b, &repeat);
  EXPECT_EQ(w.form.Items->Count(), 1);

  // "Выполнить" keeps its bevel raised, as it does under the mouse.
  w.seam.Cancel();
  w.form.Panel5b->setFocus(Qt::TabFocusReason);
  QTest::keyPress(w.form.Panel5b, Qt::Key_Space);
  EXPECT_EQ(w.form.Panel5b->frameShadow(), QFrame::Raised);
  QTest::keyRelease(w.form.Panel5b, Qt::Key_Space);
  EXPECT_EQ(w.seam.dialogs.size(), 1u);
}

TEST(Keyboard, TheFocusShowsAsADottedRectangleOnceTheKeyboardHasMovedIt) {
  {
    ScriptedSeam seam;
    TForm1 form(seam);
    form.show();
    ExpectFocusRectangle(&form, form.Label1, form.Label1->rect());
  }
  {
    TForm2 split(nullptr, 1000);
    split.show();
    ExpectFocusRectangle(&split, split.Panel8, split.Panel8->contentsRect());
  }
  {
    ItemListWindow w;
    ExpectFocusRectangle(&w.form, w.form.Panel4b, w.form.Panel4b->contentsRect());
  }
}

TEST(ItemListKeys, DeleteRemovesTheLastItemExceptInTheNameField) {
  TempDir dir;
  WriteFile(dir / "a.txt", "");
  WriteFile(dir / "b.txt", "");
  ItemListWindow w;
  Activate(&w.form);
  DropPaths(&w.form, {dir / "a.txt"});
  DropPaths(&w.form, {dir / "b.txt"});
  ASSERT_EQ(Focus(), w.form.Memo1);
  QTest::keyClick(w.form.Memo1, Qt::Key_Delete);
  EXPECT_EQ(w.form.Memo1->toPlainText(), ListedPath(dir / "a.txt"));

  w.form.Edit1->setFocus(Qt::TabFocusReason);
  w.form.Edit1->setCursorPosition(0);
  QTest::keyClick(w.form.Edit1, Qt::Key_Delete);
  EXPECT_EQ(w.form.Edit1->text(), "");  // "a": its one letter gone
  EXPECT_EQ(w.form.Items->Count(), 1);

  w.form.Panel5b->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.form.Panel5b, Qt::Key_Delete);
  EXPECT_EQ(w.form.Items->Count(), 0);
  QTest::keyClick(w.form.Panel5b, Qt::Key_Delete);  // nothing left to remove
  EXPECT_EQ(w.form.Items->Count(), 0);
}

TEST(ItemListKeys, CtrlVTakesCopiedFilesAsADropOfThemWould) {
  TempDir dir;
  std::filesystem::create_directories(NativePath(dir / "Фото/2013"));
  WriteFile(dir / "report.final.doc", "");
  WriteFile(dir / "b.txt", "");
  const std::vector<std::vector<std::string>> copies = {
      {dir / "report.final.doc", dir / "b.txt"},  // several: the first only
      {dir / "Фото/2013"},
      {dir / "gone"},
      {std::filesystem::path(dir.Path()).root_path().string()},
      {},
  };
  for (const auto& paths : copies) {
    SCOPED_TRACE(paths.empty() ? "nothing" : paths[0]);
    ItemListWindow dropped;
    DropPaths(&dropped.form, {dir / "b.txt"});
    DropPaths(&dropped.form, paths);
    ItemListWindow pasted;
    Activate(&pasted.form);
    DropPaths(&pasted.form, {dir / "b.txt"});
    CopyPaths(paths);
    QTest::keyClick(Focus(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.form.Memo1->toPlainText(), dropped.form.Memo1->toPlainText());
    EXPECT_EQ(pasted.form.Edit1->text(), dropped.form.Edit1->text());
    EXPECT_EQ(pasted.form.Items->Count(), dropped.form.Items->Count());
  }

  // Into a list emptied again, the name comes from the pasted item; in the
  // name field, Ctrl+V pastes text into the name and adds nothing.
  ItemListWindow w;
  Activate(&w.form);
  CopyPaths({dir / "report.final.doc"});
  QTest::keyClick(w.form.Memo1, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w.form.Memo1->toPlainText(), ListedPath(dir / "report.final.doc"));
  EXPECT_EQ(w.form.Edit1->text(), "report.final");
  w.form.Edit1->clear();
  w.form.Edit1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.form.Edit1, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w.form.Edit1->text(),
            QUrl::fromLocalFile(QString::fromStdString(dir / "report.final.doc")).toString());
  EXPECT_EQ(w.form.Items->Count(), 1);
}
