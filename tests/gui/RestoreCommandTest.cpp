/*
 * Drives the main window's restore command from a click on Label5 to the files it leaves on disk.
 * RestoreWindow queues the answers to the two file dialogs in a scripted seam and clicks; the
 * tests then read the tree under y, the recorded dialogs, messages and errors, and whether Label2
 * shows. The answers must be queued first, since the command runs to its end inside the click.
 * Refusals leave y as it was, while an error or stop midway keeps what was already restored.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QtTest/QTest>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "core/BlockCopy.h"
#include "core/ui/Controls.h"
#include "support/ArchiveRecords.h"
#include "support/QStringPrint.h"
#include "support/ScriptedSeam.h"
#include "testkit/FileTree.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/AllocationFault.h"
#include "support/CaseFolding.h"
#include "support/VolumeFault.h"
#endif

using kolvex::BlockSize;

namespace {

// The main window and a folder y in which restores make their folders.
struct RestoreWindow {
  // The order of the members matters: the form is built from the seam, and on destruction the form
  // goes first and the folder last.
  TempDir dir;
  ScriptedSeam seam;
  TForm1 form{seam};
  RestoreWindow() {
    // Archives are written to x instead, so that a look at y shows just what the command made
    // there.
    std::filesystem::create_directory(dir / "y");
    form.show();
  }
  // Restores `archive` bytes, stored as x/backup.aiof, under the save name y/`saveName`.
  void Restore(const std::string& archive, const std::string& saveName = "backup.aiof") {
    std::filesystem::create_directories(dir / "x");
    WriteFile(dir / "x/backup.aiof", archive);
    seam.Answer(dir / "x/backup.aiof");
    seam.Answer(dir / ("y/" + saveName));
    QTest::mouseClick(form.Label5, Qt::LeftButton);
  }
};

// Each folder comes before what lies in it. Later tests count on there being four records:
// whatever is appended starts the fifth, and a full restore gives four entries.
const std::string kPhotos = FolderRecord("photos") + FileRecord("photos\\a.jpg", "0123456789") +
                            FolderRecord("photos\\raw") + FileRecord("photos\\raw\\b.cr2", "abcde");

}  // namespace

TEST(RestoreCommand, AsksForTheArchiveAndMakesANewFolderNamedAfterTheSaveName) {
  RestoreWindow w;
  w.form.Label2->show();
  // Emptied so that the filter found afterwards must have been set by the command.
  w.form.SaveDialog1.filter = "";
  w.Restore(kPhotos);
  ASSERT_EQ(w.seam.dialogs.size(), 2u);
  EXPECT_FALSE(w.seam.dialogs[0].save);
  EXPECT_EQ(w.seam.dialogs[0].fileName, "");
  EXPECT_EQ(w.seam.dialogs[0].filter, "Файлы.aiof|*.aiof");
  EXPECT_TRUE(w.seam.dialogs[1].save);
  EXPECT_EQ(w.seam.dialogs[1].fileName, "backup.aiof");
  EXPECT_EQ(w.seam.dialogs[1].filter, "Все файлы");
  EXPECT_EQ(w.form.SaveDialog1.filter, "Все файлы");  // it stays for the other commands
  EXPECT_EQ(TreeOf(w.dir / "y/backup"), (Tree{{"photos", "/"},
                                              {"photos/a.jpg", "=0123456789"},
                                              {"photos/raw", "/"},
                                              {"photos/raw/b.cr2", "=abcde"}}));
  EXPECT_TRUE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
  EXPECT_TRUE(w.seam.messages.isEmpty());
  EXPECT_TRUE(w.seam.errors.isEmpty());
}

TEST(RestoreCommand, TheTargetFolderIsTheSaveNameLessItsExtension) {
  struct Case {
    std::string saveName, folder;
  };
  // Just the last extension goes, so data.old.aiof gives data.old. A name without a dot stays
  // whole, and a dot at the end goes too.
  for (const Case& c :
       {Case{"data.old.aiof", "data.old"}, Case{"copy2", "copy2"}, Case{"copy3.", "copy3"}}) {
    SCOPED_TRACE(c.saveName);
    RestoreWindow w;
    w.Restore(FileRecord("f", "1"), c.saveName);
    EXPECT_EQ(TreeOf(w.dir / "y"), (Tree{{c.folder, "/"}, {c.folder + "/f", "=1"}}));
  }
}

TEST(RestoreCommand, AnExistingFolderIsRefusedAndNothingIsMade) {
  // Less its extension, .aiof is an empty name, which leaves y itself as the target; taken.aiof
  // gives y/taken. Both exist before the command starts.
  for (const char* saveName : {".aiof", "taken.aiof"}) {
    SCOPED_TRACE(saveName);
    RestoreWindow w;
    std::filesystem::create_directory(w.dir / "y/taken");
    w.Restore(FileRecord("f", "1"), saveName);
    EXPECT_EQ(w.seam.messages, QStringList{"Папка с этим именем уже существует"});
    EXPECT_EQ(TreeOf(w.dir / "y"), (Tree{{"taken", "/"}}));
    EXPECT_FALSE(w.form.Label2->isVisible());
  }
}

#ifndef _WIN32
TEST(RestoreCommand, FilesThatWouldNotFitAreRefusedWithTheRoomNeededAndNothingIsMade) {
  RestoreWindow w;
  // Two files of one unit each, and a unit for each of the four records.
  VolumeFault full({w.dir / "y", std::nullopt, 5 * 4096, 4096});
  w.Restore(kPhotos);
  // Files of 10 and 5 bytes round up to a unit each, so the need is 2 + 4 = 6 units of 4096, or 24
  // 576 bytes, against 5 free. The contents alone would have fitted.
  EXPECT_EQ(w.seam.messages,
            QStringList{"Не хватает места в папке «" + QString::fromStdString(w.dir / "y") +
                        "»: нужно 24,0 КиБ (24 576 байт), свободно 20,0 КиБ (20 480 байт)"});
  EXPECT_TRUE(TreeOf(w.dir / "y").empty());
  EXPECT_FALSE(w.form.Label2->isVisible());
}

TEST(RestoreCommand, TooLittleMemoryIsAnErrorAndNothingIsMade) {
  RestoreWindow w;
  {
    // Less than the copy's buffer takes.
    AllocationFault shortOfMemory(100000);
    // The fault lasts for the restore alone: the window is built before it, and the checks, which
    // allocate as well, come after it.
    w.Restore(kPhotos);
  }
  EXPECT_EQ(w.seam.errors, QStringList{"Недостаточно памяти"});
  EXPECT_TRUE(TreeOf(w.dir / "y").empty());
  EXPECT_FALSE(w.form.Label2->isVisible());
}
#endif

TEST(RestoreCommand, CancelledDialogsEndTheCommandQuietly) {
  // Round 0 cancels the choice of the archive; round 1 answers that and cancels the save dialog,
  // so cancelled + 1 dialogs are seen.
  for (int cancelled = 0; cancelled < 2; ++cancelled) {
    RestoreWindow w;
    WriteFile(w.dir / "backup.aiof", kPhotos);
    if (cancelled == 1) w.seam.Answer(w.dir / "backup.aiof");
    w.seam.Cancel();
    QTest::mouseClick(w.form.Label5, Qt::LeftButton);
    EXPECT_EQ(w.seam.dialogs.size(), static_cast<std::size_t>(cancelled + 1));
    EXPECT_TRUE(TreeOf(w.dir / "y").empty());
    EXPECT_TRUE(w.seam.messages.isEmpty());
    EXPECT_FALSE(w.form.Label2->isVisible());
  }
}

TEST(RestoreCommand, AZeroLengthArchiveGivesAnEmptyFolder) {
  RestoreWindow w;
  // No records at all is a valid archive and ends as done, unlike the stray bytes of the next
  // test.
  w.Restore("");
  EXPECT_EQ(TreeOf(w.dir / "y"), (Tree{{"backup", "/"}}));
  EXPECT_TRUE(w.form.Label2->isVisible());
}

TEST(RestoreCommand, ADamagedArchiveIsReportedAtItsRecordAndEarlierRecordsStay) {
  struct Case {
    const char* what;
    std::string tail;
    std::string shows;  // what the message says is wrong
  };
  std::vector<Case> cases = {
      {"three stray bytes", "abc", "осталось 3 байт"},
      {"a parent folder", FileRecord("..\\evil", "x"), "«..\\evil»"},
      {"a drive", FileRecord("C:\\evil", "x"), "буквы диска"},
      {"a file restored before", FileRecord("photos\\a.jpg", "x"), "«photos\\a.jpg» уже был"},
  };
#ifdef _WIN32
  // The stream "evil" of the file a.jpg.
  cases.push_back({"a colon", FileRecord("photos\\a.jpg:evil", "x"), "есть двоеточие"});
#endif
  // Each tail follows the four records of kPhotos, so every case is reported as record 5 at the
  // same byte, whatever is wrong with it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreWindow w;
    w.Restore(kPhotos + c.tail);
    ASSERT_EQ(w.seam.errors.size(), 1);
    const std::string message = w.seam.errors[0].toStdString();
    EXPECT_NE(message.find("повреждён: запись 5 (с байта 123)"), std::string::npos) << message;
    EXPECT_NE(message.find(c.shows), std::string::npos) << message;
    EXPECT_NE(message.find(w.dir / "x/backup.aiof"), std::string::npos) << message;
    EXPECT_EQ(TreeOf(w.dir / "y/backup").size(), 4u);
    EXPECT_EQ(ReadFile(w.dir / "y/backup/photos/a.jpg"), "0123456789");
    // Taken literally, ..\evil would lead from y/backup to y/evil. The folder above that is
    // checked as well.
    EXPECT_FALSE(Exists(w.dir / "y/evil"));
    EXPECT_FALSE(Exists(w.dir / "evil"));
    EXPECT_FALSE(w.form.Label2->isVisible());
    EXPECT_FALSE(w.form.Label6->isVisible());
  }
}

TEST(RestoreCommand, AFolderPackedTwiceEndsWithAnErrorAtItsSecondRecord) {
  RestoreWindow w;
  // Record 5 repeats the folder and record 6 puts a file in it. The restore ends at the fifth, so
  // photos/c must be missing from the count.
  w.Restore(kPhotos + FolderRecord("photos") + FileRecord("photos\\c", "c"));
  ASSERT_EQ(w.seam.errors.size(), 1);
  EXPECT_TRUE(w.seam.errors[0].contains(QString::fromStdString(w.dir / "y/backup/photos")));
  EXPECT_EQ(TreeOf(w.dir / "y/backup").size(), 4u);
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
}

TEST(RestoreCommand, TwoNamesTheFileSystemHoldsAsOneEndTheRestoreWithAnErrorAtTheSecond) {
  RestoreWindow w;
  // Windows (and Wine) fold letter case themselves.
#ifndef _WIN32
  CaseFolding folding(w.dir / "y");
#endif
  // In the archive a.jpg and A.jpg are different names, so this is not the repeated record of a
  // damaged archive; they clash on the file system alone. The last record shows that nothing later
  // is restored.
  w.Restore(kPhotos + FileRecord("photos\\A.jpg", "A") + FileRecord("after", "x"));
  EXPECT_EQ(w.seam.errors,
            QStringList{QString::fromStdString(
                "В архиве «" + w.dir / "x/backup.aiof" +
                "» есть два имени, которые эта файловая система считает одним (например, " +
                "отличающиеся только заглавными и строчными буквами): запись 5 (с байта 123), «" +
                w.dir / "y/backup/photos/A.jpg" +
                "», совпала для неё с записью, восстановленной раньше. Восстановление " +
                "остановлено на ней; всё, что было до неё, восстановлено.")});
  EXPECT_EQ(TreeOf(w.dir / "y/backup").size(), 4u);
  EXPECT_EQ(ReadFile(w.dir / "y/backup/photos/a.jpg"), "0123456789");
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_FALSE(w.form.Label6->isVisible());
}

TEST(RestoreCommand, CtrlHeldStopsAfterTheLargeFileInHand) {
  RestoreWindow w;
  // The 5 extra bytes tell the endings apart: a full copy has a remainder of 5 by BlockSize, a
  // stop between blocks has 0.
  const std::string big = PatternBytes(100 * BlockSize + 5);
  w.seam.ctrl = [] { return true; };
  // Folders and small files never look at Ctrl; the large file stops after whole blocks.
  w.Restore(FolderRecord("d") + FileRecord("d\\block", PatternBytes(BlockSize)) +
            FileRecord("d\\big", big) + FileRecord("d\\after", "a"));
  EXPECT_EQ(ReadFile(w.dir / "y/backup/d/block"), PatternBytes(BlockSize));
  const std::string copied = ReadFile(w.dir / "y/backup/d/big");
  EXPECT_GT(copied.size(), 0u);
  EXPECT_LT(copied.size(), big.size());
  EXPECT_EQ(copied.size() % BlockSize, 0u);
  EXPECT_EQ(copied, big.substr(0, copied.size()));
  EXPECT_FALSE(Exists(w.dir / "y/backup/d/after"));
  EXPECT_FALSE(w.form.Label2->isVisible());
  EXPECT_TRUE(w.seam.messages.isEmpty());
  EXPECT_TRUE(w.seam.errors.isEmpty());
}
