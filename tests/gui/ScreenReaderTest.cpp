/*
 * Reads the main window and the dialogs through Qt's accessibility interfaces, within the test's
 * own process, as a screen reader would. Some tests compare roles and names control by control
 * with ExpectSeenAs; others work the windows by clicks, drops and keys and check that the
 * accessible values, list items and events keep up. ToldEvents records the events, so it is
 * created just before the steps it is to cover, and News picks out what would be spoken, which
 * depends on the platform.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <algorithm>
#include <vector>

#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "core/BlockCopy.h"
#include "core/ui/Controls.h"
#include "splitset/ui/CollectPartsDialog.h"
#include "splitset/ui/SplitDialog.h"
#include "support/DialogDriver.h"
#include "support/Drop.h"
#include "support/ItemListWindow.h"
#include "support/JoinWindow.h"
#include "support/PartFiles.h"
#include "support/QStringPrint.h"
#include "support/ScriptedSeam.h"
#include "support/ToldEvents.h"
#include "testkit/TempDir.h"

namespace {

// Qt makes the interface on the first query, then keeps and owns it, so callers must not delete
// it. An object without one gives null.
QAccessibleInterface* Seen(QObject* control) {
  return QAccessible::queryAccessibleInterface(control);
}

struct Expected {
  QWidget* control;
  QAccessible::Role role;
  QString name;
};

#ifdef _WIN32
// UI Automation takes news as text; it speaks a notification raised for it.
constexpr QAccessible::Role kNoticeRole = QAccessible::StaticText;
#else
// Orca speaks a notification as it comes into view.
constexpr QAccessible::Role kNoticeRole = QAccessible::Notification;
#endif

// The role and name of each control as a screen reader sees them, and of every
// control the keyboard can reach a name.
void ExpectSeenAs(QWidget* window, const std::vector<Expected>& controls) {
  // ASSERT_NE returns from this function only, and the calling test runs on: after a control
  // without an interface, the rest of the table and the loop below are skipped.
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.name.toStdString());
    ASSERT_NE(Seen(e.control), nullptr);
    EXPECT_EQ(Seen(e.control)->role(), e.role);
    EXPECT_EQ(Seen(e.control)->text(QAccessible::Name), e.name);
  }
  // Goes through children at any depth, hidden ones too, so a focusable control added later
  // without a name is caught even if no table lists it.
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->focusPolicy() == Qt::NoFocus) continue;
    EXPECT_FALSE(Seen(control)->text(QAccessible::Name).isEmpty())
        << control->metaObject()->className();
  }
}

// What a screen reader would read out as news, whoever it came from: under UI
// Automation a value change that carries text, on AT-SPI a notification that
// comes into view.
std::vector<ToldEvents::Told> News(const ToldEvents& told) {
  std::vector<ToldEvents::Told> news;
  for (const ToldEvents::Told& t : told.All()) {
#ifdef _WIN32
    // The gauge reports its steps through the same event, but not as text; asking for a string
    // keeps them out of the news.
    if (t.type == QAccessible::ValueChanged && t.value.typeId() == QMetaType::QString) {
      news.push_back(t);
    }
#else
    if (t.type == QAccessible::ObjectShow && t.role == QAccessible::Notification) news.push_back(t);
#endif
  }
  return news;
}

// Chooses 3 equal parts and presses "Выполнить".
void SplitInThree(TForm2& dialog) {
  ChooseEqualPartsAndExecute(dialog, 3);
}

}  // namespace

TEST(ScreenReader, TheMainWindowsControlsHaveTheirRolesAndNames) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  // Label2 is still hidden here: its role and name must be right before it comes into view.
  ExpectSeenAs(&form, {
                          {form.Label1, QAccessible::Button, "Разделить файл на части"},
                          {form.Label3, QAccessible::Button, "Собрать части файла"},
                          {form.CheckBox1, QAccessible::CheckBox, "Авт. сборка файла"},
                          {form.Label4, QAccessible::Button, "Собрать всё в один файл"},
                          {form.Label5, QAccessible::Button, "Восстановить файлы, папки"},
                          {form.Button2, QAccessible::Button, "Справка"},
                          {form.Button1, QAccessible::Button, "Закрыть"},
                          {form.Gauge1, QAccessible::ProgressBar, "Ход выполнения"},
                          {form.Label2, kNoticeRole, "Всё! Готово"},
                          {form.Memo1, QAccessible::List, "Список файлов и папок"},
                          {form.Edit1, QAccessible::EditableText, "Ввод имени файла"},
                          {form.Panel4b, QAccessible::Button, "Удалить"},
                          {form.Panel5b, QAccessible::Button, "Выполнить"},
                          {form.Panel3b, QAccessible::Button, "Закрыть"},
                      });
  // Labels that show a text say it; the captions that act say they can be pressed.
  EXPECT_EQ(Seen(form.Label6)->role(), QAccessible::StaticText);
  // The role alone does not let a reader press the caption; that goes through the action
  // interface, which must offer the press action.
  EXPECT_TRUE(Seen(form.Label1)
                  ->actionInterface()
                  ->actionNames()
                  .contains(QAccessibleActionInterface::pressAction()));
}

TEST(ScreenReader, TheDialogsControlsHaveTheirRolesAndNames) {
  // For a file of 1000 bytes. The radio buttons are named by the number of parts, one more than
  // their own number: RadioButton1 is 2, RadioButton6 is 7.
  TForm2 split(nullptr, 1000);
  split.show();
  ExpectSeenAs(&split, {
                           {split.ScrollBar1, QAccessible::Slider, "Размер первой части"},
                           {split.Gauge1, QAccessible::ProgressBar, "Доля первой части"},
                           {split.RadioButton1, QAccessible::RadioButton, "2"},
                           {split.RadioButton6, QAccessible::RadioButton, "7"},
                           {split.Panel8, QAccessible::Button, "Выполнить"},
                           {split.Panel9, QAccessible::Button, "Прекратить"},
                       });
  EXPECT_EQ(Seen(split.Panel1)->text(QAccessible::Name), "Число частей");

  ScriptedSeam seam;
  TForm5 help(nullptr, seam);
  help.show();
  ExpectSeenAs(&help, {
                          {help.Memo1, QAccessible::EditableText, "Текст справки"},
                          {help.Button2, QAccessible::Button, "Сайт программы"},
                          {help.Button1, QAccessible::Button, "Закрыть"},
                      });

  TempDir dir;
  // Two parts are made and one is handed to the join, so the dialog lists one and says that 2 - 1
  // = 1 is still to be found.
  const std::vector<std::string> parts = SplitClip(dir, 2);
  JoinWindow window(false);
  window.seam.Answer(parts[0]);
  window.seam.Answer(dir / "joined");
  // The checks need the dialog open, hence a callback, set before Join() starts. It closes the
  // dialog at its end so that Join() can return.
  WhenCollecting(window.seam, [](TForm3& dialog) {
    ExpectSeenAs(&dialog, {
                              {dialog.Memo1, QAccessible::List, "Выбранные части"},
                              {dialog.Panel1, QAccessible::Button, "Добавить"},
                              {dialog.Panel2, QAccessible::Button, "Выполнить"},
                              {dialog.Panel3, QAccessible::Button, "Прекратить"},
                          });
    EXPECT_EQ(Seen(dialog.Label1)->text(QAccessible::Name), "Осталось найти 1 файл");
    EXPECT_EQ(Seen(dialog.Memo1)->childCount(), 1);
    dialog.close();
  });
  window.Join();
}

TEST(ScreenReader, ALongCopyIsToldOnceWhenDoneWhileTheGaugeReportsItsValue) {
  TempDir dir;
  // Long enough for the gauge to move a dozen times.
  WriteFile(dir / "film.avi", PatternBytes(12 * kolvex::BlocksPerLook * kolvex::BlockSize + 5));
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  QAccessibleValueInterface* gauge = Seen(form.Gauge1)->valueInterface();
  ASSERT_NE(gauge, nullptr);
  std::vector<int> values;
  // The copy asks about Ctrl at intervals, which gives the test a look at the gauge in mid-copy.
  // Returning false lets the copy go on.
  seam.ctrl = [&] {
    values.push_back(gauge->currentValue().toInt());
    EXPECT_LE(values.back(), gauge->maximumValue().toInt());
    return false;
  };
  {
    ToldEvents told;
    seam.Answer(dir / "film.avi");
    seam.Answer(dir / "film");
    // Set before the click, because the dialog opens and is answered while mouseClick is still
    // running.
    seam.OnDialog<TForm2>(SplitInThree);
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    ASSERT_TRUE(form.Label2->isVisible());
    const auto news = News(told);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].object, form.Label2);
    EXPECT_EQ(news[0].name, "Всё! Готово");
    // The gauge told its value block by block all the same.
    EXPECT_GE(told.Of(QAccessible::ValueChanged, form.Gauge1).size(), 10u);
  }
  // About twelve readings are expected, and ten leaves some room. They span all three parts, so
  // sorted order also rules out a gauge that starts over with each part.
  EXPECT_GE(values.size(), 10u);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // A gauge stuck at 0 would count as sorted too.
  EXPECT_GT(values.back(), 0);

  // Stopped with Ctrl: no news at all.
  ToldEvents told;
  seam.ctrl = [] { return true; };
  seam.Answer(dir / "film.avi");
  seam.Answer(dir / "again");
  seam.OnDialog<TForm2>(SplitInThree);
  QTest::mouseClick(form.Label1, Qt::LeftButton);
  // Label2 was in view after the first copy, so the second command must have hidden it.
  EXPECT_FALSE(form.Label2->isVisible());
  EXPECT_TRUE(News(told).empty());
}

TEST(ScreenReader, TheItemListIsAListOfItsPathsWithTheCaretsLineCurrent) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir / name, "");
  auto path = [&](const char* name) { return ListedPath(dir / name); };
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  QTest::mouseClick(form.Label4, Qt::LeftButton);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_TRUE(form.Memo1->hasFocus());
  QAccessibleInterface* list = Seen(form.Memo1);
  EXPECT_EQ(list->childCount(), 0);

  ToldEvents told;
  DropPaths(&form, {dir / "a.txt"});
  DropPaths(&form, {dir / "b.txt"});
  ASSERT_EQ(list->childCount(), 2);
  for (int i = 0; i < 2; ++i) {
    QAccessibleInterface* line = list->child(i);
    EXPECT_EQ(line->role(), QAccessible::ListItem);
    EXPECT_EQ(line->text(QAccessible::Name), path(i == 0 ? "a.txt" : "b.txt"));
    EXPECT_EQ(line->parent(), list);
    EXPECT_EQ(list->indexOfChild(line), i);
    EXPECT_EQ(list->child(i), line);  // the same line stays the same object
  }
  // Two lines were added; asking for them again and again in the loop must not announce more.
  EXPECT_EQ(told.Of(QAccessible::ObjectCreated).size(), 2u);

  // The caret's line is the current item, and a reader hears of each move.
  QTest::keyClick(form.Memo1, Qt::Key_Down);
  // Which line is current is told twice, by focusChild() and by the line's own focused state, and
  // the two must agree.
  EXPECT_EQ(list->focusChild(), list->child(1));
  EXPECT_TRUE(list->child(1)->state().focused);
  EXPECT_FALSE(list->child(0)->state().focused);
  const auto focus = told.Of(QAccessible::Focus);
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back().name, path("b.txt"));

  // A removed line goes for the reader too.
  const QAccessible::Id second = QAccessible::uniqueId(list->child(1));
  // Delete takes out the caret's line, b.txt. Its id was taken beforehand because the interface
  // goes with the line: a kept pointer would dangle, while an id can still be looked up and gives
  // null.
  QTest::keyClick(form.Memo1, Qt::Key_Delete);
  EXPECT_EQ(list->childCount(), 1);
  EXPECT_EQ(QAccessible::accessibleInterface(second), nullptr);
  EXPECT_EQ(told.Of(QAccessible::ObjectDestroyed).size(), 1u);
  DropPaths(&form, {dir / "c.txt"});
  // c.txt takes over index 1 from b.txt, so a name kept from the removed line would show here.
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), path("c.txt"));
}

TEST(ScreenReader, TheSliderSetsTheCutAndTheKeysMoveIt) {
  TForm2 split(nullptr, 1000);
  split.show();
  QAccessibleValueInterface* slider = Seen(split.ScrollBar1)->valueInterface();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->minimumValue().toInt(), 0);
  EXPECT_EQ(slider->maximumValue().toInt(), 1000);
  // Set as a reader would set it, and the plan must follow: 250 for the first part, 1000 - 250 =
  // 750 for the second.
  slider->setCurrentValue(250);
  EXPECT_EQ(split.Plan().sizes[0], 250);
  EXPECT_EQ(split.Plan().sizes[1], 750);

  // Each key moves it as on a Windows slider: the small step, the large one, the ends.
  split.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&split));
  ASSERT_TRUE(split.ScrollBar1->hasFocus());
  // The order of the rows matters: each key starts from the cut the one before it left, the first
  // from 250. A small step is 1 and a large one 10, so PageDown gives 260 and PageUp returns to
  // 250.
  const std::pair<Qt::Key, int> keys[] = {
      {Qt::Key_Right, 251},    {Qt::Key_Left, 250},   {Qt::Key_Down, 251}, {Qt::Key_Up, 250},
      {Qt::Key_PageDown, 260}, {Qt::Key_PageUp, 250}, {Qt::Key_End, 1000}, {Qt::Key_Home, 0},
  };
  for (const auto& [key, cut] : keys) {
    QTest::keyClick(split.ScrollBar1, key);
    EXPECT_EQ(split.Plan().sizes[0], cut) << QKeySequence(key).toString().toStdString();
    EXPECT_EQ(slider->currentValue().toInt(), cut);
  }
}
