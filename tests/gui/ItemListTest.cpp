/*
 * Drives the main window's item list with simulated drops and mouse clicks and reads back what it
 * shows. A drop takes its first path, adds it as a line of Memo1 and counts it in Items, and the
 * first item of an empty list also sets the archive name in Edit1. The tests compare these three
 * after each step, since they have to stay in agreement. Opening the list empties it, while
 * closing it keeps it.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/Controls.h"
#include "support/Drop.h"
#include "support/ItemListWindow.h"
#include "support/ScriptedSeam.h"
#include "testkit/TempDir.h"

TEST(ItemList, OpeningShowsAnEmptyListWhateverWasDroppedBefore) {
  TempDir dir;
  WriteFile(dir / "a.txt", "");
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  // Shown by hand so that the click below has a visible label to hide.
  form.Label2->show();
  DropPaths(&form, {dir / "a.txt"});  // onto the hidden list
  EXPECT_EQ(form.Items->Count(), 1);
  QTest::mouseClick(form.Label4, Qt::LeftButton);
  EXPECT_TRUE(form.Panel1b->isVisible());
  EXPECT_FALSE(form.Panel1a->isVisible());
  EXPECT_FALSE(form.Label2->isVisible());
  EXPECT_EQ(form.Memo1->toPlainText(), "");
  EXPECT_EQ(form.Edit1->text(), "");
  EXPECT_EQ(form.Items->Count(), 0);
}

// The default name drops the last extension only: "report.final.doc" gives "report.final". In
// ".profile" the sole dot starts the extension, so nothing is left; a folder such as "2013" gives
// its whole name.
TEST(ItemList, TheFirstPathOfADropIsListedWithItsDefaultName) {
  TempDir dir;
  std::filesystem::create_directories(dir / "docs");
  std::filesystem::create_directories(NativePath(dir / "Фото/2013"));
  for (const char* name : {"report.final.doc", "Makefile", ".profile"})
    WriteFile(dir / ("docs/" + std::string(name)), "");
  struct Case {
    std::string path;
    QString name;
  };
  for (const Case& c : {Case{dir / "docs/report.final.doc", "report.final"},
                        Case{dir / "docs/Makefile", "Makefile"}, Case{dir / "docs/.profile", ""},
                        Case{dir / "Фото/2013", "2013"}}) {
    SCOPED_TRACE(c.path);
    ItemListWindow w;
    // An old name shows that the drop replaces the text, even with an empty name.
    w.form.Edit1->setText("old");
    DropPaths(&w.form, {c.path, dir / "docs/Makefile", dir / "docs"});
    EXPECT_EQ(w.Text(), ListedPath(c.path));
    EXPECT_EQ(w.form.Items->Count(), 1);
    EXPECT_EQ(w.form.Edit1->text(), c.name);
  }
}

TEST(ItemList, ADropOnAnyPartOfTheWindowReachesTheList) {
  TempDir dir;
  WriteFile(dir / "a.txt", "");
  ItemListWindow w;
  for (QWidget* over :
       std::initializer_list<QWidget*>{w.form.Edit1, w.form.Memo1, w.form.Label7, w.form.Panel5b}) {
    DropPaths(&w.form, {dir / "a.txt"}, over);
  }
  EXPECT_EQ(w.form.Items->Count(), 4);
  EXPECT_EQ(w.form.Edit1->text(), "a");  // the name field took no text from the drop
}

// The first path decides the whole drop: if it can't be listed, the valid second path is not taken
// in its place.
TEST(ItemList, DropsOfNothingListableChangeNothing) {
  TempDir dir;
  WriteFile(dir / "a.txt", "");
  // A root has no name to give the archive.
  std::vector<std::string> paths = {std::filesystem::path(dir.Path()).root_path().string(),
                                    dir / "gone"};
#ifndef _WIN32
  // A pipe exists but is neither a regular file nor a folder.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  paths.push_back(dir / "pipe");
#endif
  ItemListWindow w;
  DropPaths(&w.form, {dir / "a.txt"});
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    DropPaths(&w.form, {path, dir / "a.txt"});
    EXPECT_EQ(w.Text(), ListedPath(dir / "a.txt"));
    EXPECT_EQ(w.form.Items->Count(), 1);
  }
}

TEST(ItemList, LaterDropsAddLinesAndTheNameComesBackOnlyForANewFirstItem) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir / name, "");
  ItemListWindow w;
  QTest::mouseClick(w.form.Panel4b, Qt::LeftButton);  // nothing to remove
  EXPECT_EQ(w.form.Items->Count(), 0);

  DropPaths(&w.form, {dir / "a.txt"});
  // With an item in the list, the next drops must leave the emptied name alone.
  w.form.Edit1->clear();
  DropPaths(&w.form, {dir / "b.txt"});
  DropPaths(&w.form, {dir / "b.txt"});  // the same path twice is listed twice
  EXPECT_EQ(w.Text(), ListedPath(dir / "a.txt") + "\n" + ListedPath(dir / "b.txt") + "\n" +
                          ListedPath(dir / "b.txt"));
  EXPECT_EQ(w.form.Edit1->text(), "");

  // Press and release are sent apart to see the panel sunken in between; together they are one
  // click and remove one line, the last.
  QTest::mousePress(w.form.Panel4b, Qt::LeftButton);
  EXPECT_EQ(w.form.Panel4b->frameShadow(), QFrame::Sunken);
  QTest::mouseRelease(w.form.Panel4b, Qt::LeftButton);
  EXPECT_EQ(w.form.Panel4b->frameShadow(), QFrame::Raised);
  EXPECT_EQ(w.Text(), ListedPath(dir / "a.txt") + "\n" + ListedPath(dir / "b.txt"));
  // Two lines are left, so the third click meets an empty list.
  QTest::mouseClick(w.form.Panel4b, Qt::LeftButton);
  QTest::mouseClick(w.form.Panel4b, Qt::LeftButton);
  QTest::mouseClick(w.form.Panel4b, Qt::LeftButton);
  EXPECT_EQ(w.Text(), "");
  EXPECT_EQ(w.form.Items->Count(), 0);
  EXPECT_EQ(w.form.Edit1->text(), "");

  DropPaths(&w.form, {dir / "c.txt"});
  EXPECT_EQ(w.Text(), ListedPath(dir / "c.txt"));
  EXPECT_EQ(w.form.Edit1->text(), "c");
}

TEST(ItemList, HoldsAtMostAThousandItems) {
  TempDir dir;
  WriteFile(dir / "a", "");
  WriteFile(dir / "last", "");
  ItemListWindow w;
  for (int i = 0; i < 1000; ++i) DropPaths(&w.form, {dir / "a"});
  DropPaths(&w.form, {dir / "last"});
  EXPECT_EQ(w.form.Items->Count(), 1000);
  // One text block per item: a stray line break at the end would make it 1001.
  EXPECT_EQ(w.form.Memo1->blockCount(), 1000);
  EXPECT_FALSE(w.Text().contains(ListedPath(dir / "last")));

  // Removing one leaves 999, so exactly one more drop fits.
  QTest::mouseClick(w.form.Panel4b, Qt::LeftButton);
  DropPaths(&w.form, {dir / "last"});
  EXPECT_EQ(w.form.Items->Count(), 1000);
  EXPECT_EQ(w.form.Memo1->blockCount(), 1000);
  EXPECT_TRUE(w.Text().endsWith("\n" + ListedPath(dir / "last")));
}

TEST(ItemList, CloseReturnsToTheCommandPanelAndKeepsTheList) {
  TempDir dir;
  WriteFile(dir / "a.txt", "");
  ItemListWindow w;
  DropPaths(&w.form, {dir / "a.txt"});
  QTest::mouseClick(w.form.Panel3b, Qt::LeftButton);
  EXPECT_TRUE(w.form.Panel1a->isVisible());
  EXPECT_FALSE(w.form.Panel1b->isVisible());
  EXPECT_EQ(w.Text(), ListedPath(dir / "a.txt"));
  EXPECT_EQ(w.form.Edit1->text(), "a");
  EXPECT_EQ(w.form.Items->Count(), 1);
}
