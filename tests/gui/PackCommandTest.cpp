/*
 * Packs dropped files and folders into one archive through the main window, and restores some of
 * them again. A test makes files in a TempDir, opens a PackWindow on their paths, queues the save
 * dialog's answer on the seam and calls Execute; then it reads the messages, errors, labels and
 * the archive on disk. Answers and the seam's ctrl callback have to be set first, because the
 * command runs to its end inside that click. Items are packed last dropped first, so the drop
 * order decides which record comes first.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest/QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "archive/RestoreEngine.h"
#include "archive/ui/DroppedItems.h"
#include "core/File.h"
#include "core/ui/Controls.h"
#include "support/ArchiveRecords.h"
#include "support/Drop.h"
#include "testkit/FileTree.h"
#ifndef _WIN32
#include "support/ObeyPermissions.h"
#endif
#include "support/ScriptedSeam.h"
#include "testkit/TempDir.h"

using kolvex::BlockSize;

namespace {

// The break is \n\r in this order, and the refusal test looks for the text as a whole, so the
// order matters.
const QString kExists =
    QStringLiteral("Файл с таким именем уже существует.\n\rСМЕНИТЕ ПАПКУ или ИМЯ ФАЙЛА.");

// The main window with the item list open and the given paths dropped on it.
struct PackWindow {
  // Declared before the form, which is constructed on it: members are built in this order and
  // destroyed in reverse, so the seam outlives the window.
  ScriptedSeam seam;
  TForm1 form{seam};
  explicit PackWindow(const std::vector<std::string>& items) {
    form.show();
    QTest::mouseClick(form.Label4, Qt::LeftButton);
    // One drop per path, so the order of the vector is the order in which the items enter the
    // list.
    for (const std::string& item : items) DropPaths(&form, {item});
  }
  void Execute() { QTest::mouseClick(form.Panel5b, Qt::LeftButton); }
  // Queues two answers in the order the restore asks for them, first the archive to open, then the
  // place to save to, and only then clicks.
  void Restore(const std::string& archive, const std::string& savePath) {
    seam.Answer(archive);
    seam.Answer(savePath);
    QTest::mouseClick(form.Label5, Qt::LeftButton);
  }
};

// Gives the record names in the order they stand in the archive. The loop just ends when Next()
// gives false, so the check after it makes sure the names were not cut short by damage.
std::vector<std::string> RecordNames(const std::string& archive) {
  kolvex::ArchiveReader reader(archive);
  std::vector<std::string> names;
  while (reader.Next()) names.push_back(reader.Record().name);
  EXPECT_FALSE(reader.Damage());
  return names;
}

}  // namespace

TEST(PackCommand, RefusalsLeaveTheListAsItWas) {
  TempDir dir;
  std::filesystem::create_directories(dir / "tree");
  WriteFile(dir / "tree/a.txt", "");
  WriteFile(dir / "taken.aiof", "keep");
  struct Case {
    const char* what;
    // Runs on a window that already has the tree folder dropped on it, just before Execute, and
    // brings about the one thing to be refused.
    std::function<void(PackWindow&)> prepare;
    QString message;  // a text the message shows in full, or that it holds
  };
  std::vector<Case> cases = {
      {"no items", [&](PackWindow& w) { QTest::mouseClick(w.form.Panel4b, Qt::LeftButton); },
       "Выберите файлы, папки"},
      {"no name", [&](PackWindow& w) { w.form.Edit1->clear(); }, "Нет имени файла"},
      {"a taken name", [&](PackWindow& w) { w.seam.Answer(dir / "taken.aiof"); }, kExists},
      {"a taken name, extension added", [&](PackWindow& w) { w.seam.Answer(dir / "taken"); },
       kExists},
  };
#ifndef _WIN32
  // On Windows a backslash separates, so no name can hold one.
  WriteFile(dir / "tree/a\\b", "");
  // Records separate folders with a backslash, as in B\x further down, so this file would look
  // like b inside a folder a. It lies in the tree during the cases above too; they still expect
  // their own single message, so a missing name and a taken one have to be refused ahead of it.
  cases.push_back({"a name with a backslash",
                   [&](PackWindow& w) { w.seam.Answer(dir / "new.aiof"); },
                   QString::fromStdString("«" + dir / "tree/a\\b" + "»")});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackWindow w({dir / "tree"});
    c.prepare(w);
    // Taken after prepare, which may itself change the list, so that only what Execute does is
    // compared.
    const int count = w.form.Items->Count();
    const QString lines = w.form.Memo1->toPlainText();
    w.Execute();
    ASSERT_EQ(w.seam.messages.size(), 1);
    EXPECT_TRUE(w.seam.messages[0] == c.message || w.seam.messages[0].contains(c.message))
        << w.seam.messages[0].toStdString();
    EXPECT_EQ(w.form.Items->Count(), count);
    EXPECT_EQ(w.form.Memo1->toPlainText(), lines);
    EXPECT_TRUE(w.form.Panel1b->isVisible());
    EXPECT_FALSE(w.form.Label2->isVisible());
    EXPECT_FALSE(Exists(dir / "new.aiof"));
    // A refused name must not cost the user the file that already bears it.
    EXPECT_EQ(ReadFile(dir / "taken.aiof"), "keep");
  }
}

TEST(PackCommand, WhatWouldNotComeBackAsItWentInIsRefusedBeforeTheArchiveExists) {
  TempDir dir;
  for (const char* folder : {"emoji", "a", "b"}) std::filesystem::create_directories(dir / folder);
  WriteFile(dir / "emoji/file😀.txt", "smile");
  WriteFile(dir / "a/notes.txt", "first");
  WriteFile(dir / "b/notes.txt", "second");
  struct Case {
    const char* what;
    std::vector<std::string> items;
    // Texts the one message has to hold together, such as the path and the character that cannot
    // be stored.
    std::vector<std::string> says;
  };
  std::vector<Case> cases = {
      {"a character Windows-1251 lacks",
       {dir / "emoji"},
       {"«" + dir / "emoji/file😀.txt" + "»", "«😀»"}},
      {"two items of one name",
       {dir / "a/notes.txt", dir / "b/notes.txt"},
       // The last dropped is written, and restored, first.
       {"«" + dir / "b/notes.txt" + "» и «" + dir / "a/notes.txt" + "»"}},
  };
#ifndef _WIN32
  // Names on Windows are UTF-16, always convertible; its folders and devices
  // cannot be made unreadable or strange the same way.
  for (const char* folder : {"bytes", "D/locked"})
    std::filesystem::create_directories(dir / folder);
  // The byte C1 never occurs in UTF-8, so this name cannot be shown as text; the message is
  // expected to spell the two bytes out as \xC1\x9C.
  WriteFile(dir / "bytes/f\xC1\x9C.txt", "");
  WriteFile(dir / "D/locked/secret", "s");
  WriteFile(dir / "pipe", "");
  cases.push_back(
      {"bytes that are no UTF-8", {dir / "bytes"}, {"«" + dir / "bytes/f\\xC1\\x9C.txt" + "»"}});
  cases.push_back({"a folder that cannot be listed",
                   {dir / "D"},
                   {"«" + dir / "D/locked" + "»", std::strerror(EACCES)}});
  cases.push_back({"an item that became a FIFO",
                   {dir / "pipe"},
                   {"«" + dir / "pipe" + "»", "не файл и не папка"}});
  ::chmod((dir / "D/locked").c_str(), 0);
  // Mode bits do not stop a process run as root, which would list the locked folder all the same.
  // The guard lives to the end of the test, so the cases below run under it.
  ObeyPermissions asAUser;
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackWindow w(c.items);
    ASSERT_EQ(w.form.Items->Count(), static_cast<int>(c.items.size()));
#ifndef _WIN32
    // Dropped as a plain file and swapped only now, so the check made at the drop cannot catch it
    // and Execute has to look again. Opening a FIFO for reading waits for a writer, so without
    // that look the test would hang.
    if (c.items[0] == dir / "pipe") {
      std::filesystem::remove(dir / "pipe");
      ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    }
#endif
    w.seam.Answer(dir / "new.aiof");
    w.Execute();
    ASSERT_EQ(w.seam.messages.size(), 1);
    for (const std::string& part : c.says) {
      EXPECT_TRUE(w.seam.messages[0].contains(QString::fromStdString(part)))
          << w.seam.messages[0].toStdString() << "\nlacks " << part;
    }
    EXPECT_EQ(w.form.Items->Count(), static_cast<int>(c.items.size()));
    EXPECT_TRUE(w.form.Panel1b->isVisible());
    // The answer named a free path, so a file here would mean that writing began before the items
    // were checked.
    EXPECT_FALSE(Exists(dir / "new.aiof"));
  }
}

// After the records before it, which alone would restore as a whole archive:
// the archive goes, and the error says so.
TEST(PackCommand, AFileThatCannotBeOpenedIsNamedAndTheArchiveRemoved) {
  TempDir dir;
  WriteFile(dir / "locked", "secret");
  WriteFile(dir / "open", "plain");
#ifdef _WIN32
  // Held open by a program that shares it with nobody.
  HANDLE held = CreateFileW(std::filesystem::path(dir / "locked").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
  ::chmod((dir / "locked").c_str(), 0);
  ObeyPermissions asAUser;
#endif
  PackWindow w({dir / "locked", dir / "open"});  // packed open, then locked
  w.seam.Answer(dir / "a.aiof");
  w.Execute();
#ifdef _WIN32
  // Held until the command is over, so that the command meets the lock.
  CloseHandle(held);
#endif
  EXPECT_FALSE(Exists(dir / "a.aiof"));
  ASSERT_EQ(w.seam.errors.size(), 1);
  EXPECT_TRUE(w.seam.errors[0].contains(QString::fromStdString(dir / "locked")));
#ifdef _WIN32
  // The reason is the system's own text, and the systems differ: Windows reports a sharing
  // violation, the others a lack of permission.
  const std::string reason = kolvex::SystemReason(ERROR_SHARING_VIOLATION);
#else
  const std::string reason = std::strerror(EACCES);
#endif
  EXPECT_TRUE(w.seam.errors[0].contains(QString::fromStdString(reason)))
      << w.seam.errors[0].toStdString();
  // The notice has to come last and on a line of its own, after the file's name and the reason.
  EXPECT_TRUE(
      w.seam.errors[0].endsWith("\nНеполный архив удалён, чтобы его не приняли за целый: «" +
                                QString::fromStdString(dir / "a.aiof") + "»"))
      << w.seam.errors[0].toStdString();
  EXPECT_FALSE(w.form.Label2->isVisible());
}

TEST(PackCommand, TheSaveDialogOffersTheNameWithItsExtension) {
  TempDir dir;
  WriteFile(dir / "backup.txt", "b");
  struct Case {
    std::string answer, archive;
  };
  // An answer without an extension gets .aiof, one that has its own keeps it: backup becomes
  // backup.aiof, backup.zip stays.
  for (const Case& c :
       {Case{dir / "backup", dir / "backup.aiof"}, Case{dir / "backup.zip", dir / "backup.zip"}}) {
    SCOPED_TRACE(c.answer);
    PackWindow w({dir / "backup.txt"});
    w.seam.Answer(c.answer);
    w.Execute();
    ASSERT_EQ(w.seam.dialogs.size(), 1u);
    EXPECT_TRUE(w.seam.dialogs[0].save);
    EXPECT_EQ(w.seam.dialogs[0].fileName, "backup.aiof");
    // The archive is exactly this one record, with nothing before or after it.
    EXPECT_EQ(ReadFile(c.archive), FileRecord("backup.txt", "b"));
  }
  PackWindow w({dir / "backup.txt"});
  // A cancelled dialog is no refusal and no run: the item stays and the list stays open.
  w.seam.Cancel();
  w.Execute();
  EXPECT_EQ(w.form.Items->Count(), 1);
  EXPECT_TRUE(w.form.Panel1b->isVisible());
}

TEST(PackCommand, ItemsDroppedABCArePackedCBAThenTheListIsEmpty) {
  TempDir dir;
  std::filesystem::create_directories(dir / "B");
  WriteFile(dir / "A.txt", "a");
  WriteFile(dir / "B/x", "x");
  WriteFile(dir / "C.txt", "c");
  PackWindow w({dir / "A.txt", dir / "B", dir / "C.txt"});
  // The name offered comes from the first item dropped, without its extension, although that item
  // is packed last.
  EXPECT_EQ(w.form.Edit1->text(), "A");
  w.seam.Answer(dir / "A.aiof");
  w.Execute();
  EXPECT_TRUE(w.seam.messages.isEmpty());
  // The items come in reverse, but within B the folder's own record stands ahead of what it holds.
  EXPECT_EQ(RecordNames(dir / "A.aiof"), (std::vector<std::string>{"C.txt", "B", "B\\x", "A.txt"}));
  EXPECT_TRUE(w.form.Panel1a->isVisible());
  EXPECT_FALSE(w.form.Panel1b->isVisible());
  EXPECT_TRUE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
  EXPECT_EQ(w.form.Items->Count(), 0);

  // Opening the list again shows that the lines and the name were cleared too, not just the items.
  QTest::mouseClick(w.form.Label4, Qt::LeftButton);
  EXPECT_EQ(w.form.Memo1->toPlainText(), "");
  EXPECT_EQ(w.form.Edit1->text(), "");
}

TEST(PackCommand, PackThenRestoreGivesEveryByteBack) {
  TempDir dir;
  const std::string root = dir / "src/Проект";
  for (const char* folder : {"пустая", "data/.hidden-dir/empty", "data/вложенная"}) {
    std::filesystem::create_directories(NativePath(dir / ("src/Проект/" + std::string(folder))));
  }
  // Sizes sit on the edges of a block: nothing, exactly one block, one byte more, three blocks and
  // 17 bytes. A copy that lost or repeated the last partial block would show here.
  for (const auto& [name, bytes] : std::map<std::string, std::string>{
           {"empty.bin", ""},
           {".hidden", "secret"},
           {"data/block", PatternBytes(BlockSize, 1)},
           {"data/block+1", PatternBytes(BlockSize + 1, 2)},
           {"data/вложенная/Отчёт №1.txt", PatternBytes(3 * BlockSize + 17, 3)},
           {"data/.hidden-dir/x", "x"}}) {
    WriteFile(dir / ("src/Проект/" + name), bytes);
  }
  // A no-break space, which the list's plain text would turn into a space.
  const std::string notes = dir / "src/notes\u00A0v2.txt";
  WriteFile(notes, "abc");

  PackWindow w({root, notes});
  w.seam.Answer(dir / "all");
  w.Execute();
  // The text after the check is evaluated only when it fails, and then there is an error to index.
  ASSERT_TRUE(w.seam.errors.isEmpty()) << w.seam.errors[0].toStdString();
  // The pack was answered with "all", which became all.aiof. Here the extension goes the other
  // way: the answer back.aiof restores into the folder back.
  w.Restore(dir / "all.aiof", dir / "back.aiof");
  ASSERT_TRUE(w.seam.errors.isEmpty()) << w.seam.errors[0].toStdString();
  EXPECT_TRUE(w.form.Label2->isVisible());
  EXPECT_EQ(TreeOf(dir / "back"), TreeOf(dir / "src"));
}

TEST(PackCommand, CtrlStopsInsideALargeFileAndTheRestoreCallsItsEndDamaged) {
  TempDir dir;
  WriteFile(dir / "big", PatternBytes(100 * BlockSize + 5));
  WriteFile(dir / "small", "s");
  PackWindow w({dir / "big", dir / "small"});  // packed small, then big
  w.seam.Answer(dir / "cut.aiof");
  // Ctrl counts as held from the start, yet small still goes in whole; the stop falls inside big.
  w.seam.ctrl = [] { return true; };
  w.Execute();
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
  const auto size = static_cast<std::int64_t>(ReadFile(dir / "cut.aiof").size());
  // Less than the content of big alone, so the copy did stop midway.
  EXPECT_LT(size, 100 * BlockSize);

  // The restore runs on the same seam, so Ctrl has to be let go first.
  w.seam.ctrl = [] { return false; };
  w.Restore(dir / "cut.aiof", dir / "back");
  ASSERT_EQ(w.seam.errors.size(), 1);
  EXPECT_TRUE(w.seam.errors[0].contains("повреждён")) << w.seam.errors[0].toStdString();
  // Small is record 1 and whole, big is record 2 and cut short. Only small may be left on disk,
  // which the tree below checks.
  EXPECT_TRUE(w.seam.errors[0].contains("запись 2")) << w.seam.errors[0].toStdString();
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_EQ(TreeOf(dir / "back"), (Tree{{"small", "=s"}}));
}

// Held Ctrl is seen after a file's last full block, and the rest of the file
// still goes: its record is whole. With records missing behind it, nothing in
// the archive would show they are missing, so it goes, and the window says so.
TEST(PackCommand, CtrlThatLeavesTheArchiveOnARecordsBorderRemovesIt) {
  TempDir dir;
  // Ctrl is held throughout, but in a file of this size it takes effect only after the tenth
  // block; the 5 bytes left complete the record. What is missing is the record of small.
  WriteFile(dir / "big", PatternBytes(10 * BlockSize + 5));
  WriteFile(dir / "small", "s");
  PackWindow w({dir / "small", dir / "big"});  // packed big, then small
  w.seam.Answer(dir / "cut.aiof");
  w.seam.ctrl = [] { return true; };
  w.Execute();
  // The user asked for the stop, so the removal is told as a message and the error list stays
  // empty.
  EXPECT_EQ(w.seam.messages, QStringList{"Неполный архив удалён, чтобы его не приняли за целый: «" +
                                         QString::fromStdString(dir / "cut.aiof") + "»"});
  EXPECT_TRUE(w.seam.errors.isEmpty());
  EXPECT_FALSE(Exists(dir / "cut.aiof"));
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
}

TEST(PackCommand, AFileThatShrinksWhileCopiedIsReportedAsAnError) {
  TempDir dir;
  const std::string big = dir / "big";
  WriteFile(big, PatternBytes(100 * BlockSize));
  PackWindow w({big});
  w.seam.Answer(dir / "a.aiof");
  // Serves as a hook into the running copy: when the command looks at Ctrl, the file is cut from
  // 100 blocks to one. It returns false, so the command goes on reading and meets the early end
  // instead of stopping.
  w.seam.ctrl = [&] {
    std::error_code ignored;  // the next look at Ctrl tries again
    std::filesystem::resize_file(big, BlockSize, ignored);
    return false;
  };
  w.Execute();
  ASSERT_EQ(w.seam.errors.size(), 1);
  EXPECT_TRUE(w.seam.errors[0].contains(QString::fromStdString(big)));
  // The archive would read as one of a smaller file: it is gone, and the
  // error says so.
  EXPECT_TRUE(
      w.seam.errors[0].endsWith("\nНеполный архив удалён, чтобы его не приняли за целый: «" +
                                QString::fromStdString(dir / "a.aiof") + "»"))
      << w.seam.errors[0].toStdString();
  EXPECT_FALSE(Exists(dir / "a.aiof"));
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
}

TEST(PackCommand, ItemsThatAllVanishedGiveAnEmptyArchive) {
  TempDir dir;
  WriteFile(dir / "a", "a");
  PackWindow w({dir / "a"});
  // Gone between the drop and Execute. A vanished item is passed over rather than reported, and an
  // archive without records is an empty file.
  std::filesystem::remove(dir / "a");
  w.seam.Answer(dir / "empty.aiof");
  w.Execute();
  EXPECT_EQ(ReadFile(dir / "empty.aiof"), "");
  EXPECT_TRUE(w.form.Label2->isVisible());
}

TEST(PackCommand, AnEmptyLastFileLeavesTheGaugeEmptyNotBusy) {
  TempDir dir;
  WriteFile(dir / "empty", "");
  // The empty file is the only item, so the gauge keeps the range set for it once the command is
  // over.
  PackWindow w({dir / "empty"});
  w.seam.Answer(dir / "e.aiof");
  w.Execute();
  EXPECT_TRUE(w.form.Label2->isVisible());
  // A range of 0 to 0 would show a busy bar that never ends.
  EXPECT_GT(w.form.Gauge1->maximum(), 0);
  EXPECT_EQ(w.form.Gauge1->value(), 0);
}
