// Files handed over on the command line, as a file manager hands over what
// the user opens with the program.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GivenFiles.h"
#include "archive/ui/DroppedItems.h"
#include "splitset/Messages.h"
#include "support/ArchiveRecords.h"
#include "support/JoinWindow.h"
#include "support/PartFiles.h"
#include "testkit/TempDir.h"

namespace {

QString Q(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path));
}

// Hands `paths` over as the program's start does: the window shows, and what
// it was given is opened once events run.
void HandOver(TForm1& form, const QStringList& paths) {
  form.ShowAndOpen(paths);
  EXPECT_TRUE(form.isVisible());
  QCoreApplication::processEvents();
}

// What a join asked and left after its first part was had.
struct JoinRun {
  std::vector<ScriptedSeam::Shown> dialogs;
  QStringList messages;
  QStringList errors;
  bool done = false;
  QString openName;
  QString openFilter;
};

// A join whose first part is either chosen in the open dialog after a click or
// handed over; the save dialog is answered with `output`, and the parts `byHand`
// are added in the collect-parts dialog.
JoinRun Join(bool handedOver, bool automatic, const std::string& part, const std::string& output,
             const std::vector<std::string>& byHand = {}) {
  JoinWindow window(automatic);
  if (!handedOver) window.seam.Answer(part);
  window.seam.Answer(output);
  if (!byHand.empty()) {
    for (const std::string& other : byHand) window.seam.Answer(other);
    AddPartsThenExecute(window.seam, static_cast<int>(byHand.size()));
  }
  if (handedOver) {
    window.form.ShowAndOpen({QString::fromStdString(part)});
    // The window is up before the command asks anything.
    EXPECT_TRUE(window.form.isVisible());
    EXPECT_TRUE(window.seam.dialogs.empty());
    QCoreApplication::processEvents();
  } else {
    window.Join();
    // The open dialog the click showed; handing over takes its place.
    EXPECT_FALSE(window.seam.dialogs.at(0).save);
    window.seam.dialogs.erase(window.seam.dialogs.begin());
  }
  return {window.seam.dialogs,
          window.seam.messages,
          window.seam.errors,
          window.form.Label2->isVisible(),
          window.form.OpenDialog2.fileName,
          window.form.OpenDialog2.filter};
}

}  // namespace

TEST(GivenFiles, APartIsKnownByItsHeaderAndAnArchiveByItsExtension) {
  TempDir dir;
  WriteFile(dir / "source.avi", PatternBytes(3000));
  const std::vector<std::string> parts =
      WriteSplitSet(dir / "source.avi", dir / "Мой фильм", kolvex::MakeEqualPlan(3000, 3));
  const kolvex::SetTag tag = {1, 2, 3, 4, 5};
  WritePart(dir / "копия.ptz1", tag, "a.avi", 3, 2, "data");  // renamed: still a part
  WritePart(dir / "bad1.ptz1", tag, "a.avi", 9, 1, "data");   // no count a split writes
  WriteFile(dir / "notes1.ptz1", "not a part at all, only named like one");
  WriteFile(dir / "short1.ptz1", "short");
  WriteFile(dir / "Архив 1.aiof", "");
  WriteFile(dir / "BACKUP.AIOF", FolderRecord("x"));
  WriteFile(dir / "notes.txt", "text");
  std::filesystem::create_directories(dir / "folder.aiof");

  struct Case {
    std::vector<std::string> paths;
    GivenFiles kind;
  };
  const Case cases[] = {
      {{}, GivenFiles::None},
      {{parts[1]}, GivenFiles::Part},
      {{dir / "копия.ptz1"}, GivenFiles::Part},
      {{dir / "bad1.ptz1"}, GivenFiles::Items},
      {{dir / "notes1.ptz1"}, GivenFiles::Items},
      {{dir / "short1.ptz1"}, GivenFiles::Items},
      {{dir / "Архив 1.aiof"}, GivenFiles::Archive},
      {{dir / "BACKUP.AIOF"}, GivenFiles::Archive},
      {{dir / "folder.aiof"}, GivenFiles::Items},
      {{dir / "gone.aiof"}, GivenFiles::Items},
      {{dir / "notes.txt"}, GivenFiles::Items},
      {{parts[0], parts[1]}, GivenFiles::Items},
      {{dir / "Архив 1.aiof", dir / "BACKUP.AIOF"}, GivenFiles::Items},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paths.empty() ? "nothing" : c.paths.front());
    EXPECT_EQ(JudgeGivenFiles(c.paths), c.kind);
  }
}

// Handed over, a part runs today's join from its save dialog on, with every
// question and refusal that choosing it after a click brings.
TEST(GivenFiles, APartJoinsAsThoughChosenAfterAClick) {
  TempDir dir;
  const std::string source = PatternBytes(3000, 7);
  WriteFile(dir / "Мой фильм.avi", source);
  const std::vector<std::string> parts =
      WriteSplitSet(dir / "Мой фильм.avi", dir / "Мой фильм", kolvex::MakeEqualPlan(3000, 3));
  std::filesystem::copy_file(NativePath(parts[1]), NativePath(dir / "копия.ptz1"));
  std::filesystem::create_directories(NativePath(dir / "lone"));
  std::filesystem::copy_file(NativePath(parts[0]), NativePath(dir / "lone/Мой фильм1.ptz1"));

  struct Case {
    const char* what;
    bool automatic;
    std::string part;
    std::vector<std::string> byHand;
    bool joins;
  };
  const Case cases[] = {
      {"a whole set, found by name", true, parts[1], {}, true},
      {"a whole set, gathered by hand", false, parts[1], {parts[0], parts[2]}, true},
      {"a renamed part, by name", true, dir / "копия.ptz1", {}, false},
      {"a part without the others", true, dir / "lone/Мой фильм1.ptz1", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<JoinRun> runs;
    for (bool handedOver : {false, true}) {
      const std::string output = dir / (handedOver ? "given" : "clicked");
      runs.push_back(Join(handedOver, c.automatic, c.part, output, c.byHand));
      if (c.joins) {
        EXPECT_EQ(ReadFile(output + ".avi"), source);
        std::filesystem::remove(NativePath(output + ".avi"));
      }
    }
    const JoinRun& clicked = runs[0];
    const JoinRun& given = runs[1];
    EXPECT_EQ(given.done, c.joins);
    EXPECT_EQ(given.done, clicked.done);
    EXPECT_EQ(given.messages, clicked.messages);
    EXPECT_EQ(given.errors, clicked.errors);
    ASSERT_EQ(given.dialogs.size(), clicked.dialogs.size());
    for (std::size_t i = 0; i < given.dialogs.size(); ++i) {
      EXPECT_EQ(given.dialogs[i].save, clicked.dialogs[i].save);
      EXPECT_EQ(given.dialogs[i].fileName, clicked.dialogs[i].fileName);
      EXPECT_EQ(given.dialogs[i].filter, clicked.dialogs[i].filter);
    }
    // The open dialog keeps the part and the filter, as after a choice there.
    EXPECT_EQ(given.openName, Q(c.part));
    EXPECT_EQ(given.openFilter, clicked.openFilter);
  }
  // The save dialog offers the part's name less its digit, spaces and letters whole.
  EXPECT_EQ(Join(true, true, parts[2], dir / "again").dialogs.at(0).fileName, "Мой фильм");
  const QString renamed = Join(true, true, dir / "копия.ptz1", dir / "x").messages.value(0);
  EXPECT_TRUE(renamed.startsWith(kolvex::RenamedPartText)) << renamed.toStdString();
}

TEST(GivenFiles, AnArchiveRestoresAfterTheFolderIsAsked) {
  TempDir dir;
  std::filesystem::create_directories(NativePath(dir / "куда"));
  WriteFile(dir / "Мой архив.aiof", FolderRecord("photos") + FileRecord("photos\\a.jpg", "0123"));
  ScriptedSeam seam;
  TForm1 form(seam);
  seam.Answer(dir / "куда/Мой архив");
  HandOver(form, {QString::fromStdString(dir / "Мой архив.aiof")});
  ASSERT_EQ(seam.dialogs.size(), 1u);
  EXPECT_TRUE(seam.dialogs[0].save);
  EXPECT_EQ(seam.dialogs[0].fileName, "Мой архив.aiof");
  EXPECT_EQ(seam.dialogs[0].filter, "Все файлы");
  EXPECT_EQ(form.OpenDialog3.fileName, Q(dir / "Мой архив.aiof"));
  EXPECT_EQ(form.OpenDialog3.filter, "Файлы.aiof|*.aiof");
  EXPECT_EQ(ReadFile(dir / "куда/Мой архив/photos/a.jpg"), "0123");
  EXPECT_TRUE(form.Label2->isVisible());
  EXPECT_TRUE(seam.messages.isEmpty());
}

// Anything but one part or one archive goes into the item list, each path as
// a drop of it puts it there, and nothing starts.
TEST(GivenFiles, AnythingElseFillsTheItemListAsDropsWould) {
  TempDir dir;
  WriteFile(dir / "source.avi", PatternBytes(500));
  const std::vector<std::string> parts =
      WriteSplitSet(dir / "source.avi", dir / "part", kolvex::MakeEqualPlan(500, 3));
  std::filesystem::create_directories(NativePath(dir / "Мои документы"));
  WriteFile(dir / "отчёт за год.doc", "text");
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.Path())));

  struct Case {
    const char* what;
    QStringList given;
    QStringList listed;
    QString name;
  };
  const Case cases[] = {
      {"a file, a folder and a path that is not there",
       {Q(dir / "отчёт за год.doc"), Q(dir / "Мои документы"), Q(dir / "нет такого")},
       {Q(dir / "отчёт за год.doc"), Q(dir / "Мои документы")},
       "отчёт за год"},
      {"several parts", {Q(parts[0]), Q(parts[1])}, {Q(parts[0]), Q(parts[1])}, "part1"},
      {"names relative to the folder it starts in",
       {"./Мои документы/../отчёт за год.doc"},
       {Q(dir / "отчёт за год.doc")},
       "отчёт за год"},
      {"one path that is not there", {Q(dir / "нет такого.aiof")}, {}, ""},
      {"nothing", {}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSeam seam;
    TForm1 form(seam);
    HandOver(form, c.given);
    EXPECT_EQ(form.Memo1->toPlainText(), c.listed.join('\n'));
    EXPECT_EQ(form.Items->Count(), static_cast<int>(c.listed.size()));
    EXPECT_EQ(form.Edit1->text(), c.name);
    // The list shows when it holds something; nothing is asked or said.
    EXPECT_EQ(form.Panel1b->isVisible(), !c.listed.isEmpty());
    EXPECT_EQ(form.Panel1a->isVisible(), c.listed.isEmpty());
    EXPECT_TRUE(seam.dialogs.empty());
    EXPECT_TRUE(seam.messages.isEmpty());
    EXPECT_EQ(seam.dialogsRun, 0);
  }
  QDir::setCurrent(previous);
}
