/*
 * Drives the dialog that collects the parts of a split file, from the first part chosen to the
 * joined file. A test queues its answers to the file dialogs in the seam, gives WhenCollecting the
 * clicks to make, and then calls Join, during which the dialog opens and the clicks run. The queue
 * must therefore be filled in the order of use: first part, output name, then one answer for each
 * click on Panel1. Afterwards the tests compare messages, start paths and files with what
 * ScatteredSet made.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtTest/QTest>
#include <filesystem>

#include "splitset/JoinEngine.h"
#include "support/JoinWindow.h"
#include "support/PartFiles.h"
#include "testkit/TempDir.h"

namespace {

// These texts are compared letter by letter with what the program shows, so their wording has to
// stay as it is, slips included.
const QString kFilter = "Файлы.ptz1|*.ptz1";
const QString kNoParts = "В этой папке нет файлов, которые подлежат сборки в один файл";
const QString kForeign = "Эта часть файла, принадлежит другому файлу";
const QString kChosen = "Этот файл уже выбран";
const QString kBadNumber = "Этот файл нельзя собрать: в нём неверно указан номер части";
const QString kBadExtension = "Этот файл нельзя собрать: в нём неверно указано расширение";
const QString kCountDiffers = "Эта часть из другого деления файла: в ней другое число частей";
const QString kSameFile = "Этот файл уже взят в сборку под другим именем";
const QString kExtensionDiffers = "Эта часть из другого деления файла: в ней другое расширение";

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// One entry per part found, in the order found, each being the part's number, a space and its
// path.
QStringList MemoLines(const TForm3& dialog) {
  return dialog.Memo1->toPlainText().split('\n');
}

// A set of `count` parts of a source of `size` bytes, each part moved to a
// folder of its own under a name that no longer follows the split's naming.
struct ScatteredSet {
  TempDir home;
  // Held by pointer, so that a growing vector moves the pointers and leaves the folders themselves
  // alone.
  std::vector<std::unique_ptr<TempDir>> folders;
  std::string source;
  // Indexed from 0: parts[0] is part 1.
  std::vector<std::string> parts;

  // Splits the source with the real engine and then scatters the result. The source's bytes are
  // kept in memory, so a test can compare the joined file with them.
  ScatteredSet(int count, std::int64_t size) : source(PatternBytes(size, 11)) {
    WriteFile(home / "clip.mov", source);
    std::vector<std::string> written =
        WriteSplitSet(home / "clip.mov", home / "clip", kolvex::MakeEqualPlan(size, count));
    for (int k = 0; k < count; ++k) {
      folders.push_back(std::make_unique<TempDir>());
      // The letter follows the index, so part 1 becomes "piece a.ptz1" and part 4 "piece d.ptz1".
      // With neither a number in the name nor a sibling beside it, a part can be recognised by its
      // contents alone.
      parts.push_back(*folders.back() / ("piece " + std::string(1, 'a' + k) + ".ptz1"));
      std::filesystem::rename(written[k], parts.back());
    }
  }
  // The tests answer just "joined"; the extension .mov has to come from the parts.
  std::string Output() const { return home / "joined.mov"; }
  // Files made besides the source.
  std::vector<std::string> Made() const {
    // The parts have left this folder by the time a test runs, so the list starts out empty and
    // whatever turns up in it was made by a join.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home.Path())) {
      if (e.path().filename() != "clip.mov") names.push_back(e.path().filename().string());
    }
    return names;
  }
};

std::vector<QString> StartNames(const ScriptedSeam& seam) {
  std::vector<QString> names;
  // Skips the first two dialogs, which ask for the first part and the output name. What remains is
  // one start path for each click on Panel1.
  for (std::size_t i = 2; i < seam.dialogs.size(); ++i) {
    EXPECT_EQ(seam.dialogs[i].filter, kFilter);
    names.push_back(seam.dialogs[i].fileName);
  }
  return names;
}

}  // namespace

TEST(CollectPartsDialog, CollectsPartsInAnyOrderFromAnyFolder) {
  ScatteredSet set(4, 8000);
  const auto& p = set.parts;
  JoinWindow window(false);
  window.seam.Answer(p[1]);
  window.seam.Answer(set.home / "joined");
  // Indices, so after part 2 come parts 4, 1 and 3.
  for (int k : {3, 0, 2}) window.seam.Answer(p[k]);

  // The checks below run inside a callback. Without this flag the test would pass even if the
  // dialog had never opened.
  bool shown = false;
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    shown = true;
    EXPECT_EQ(dialog.windowTitle(), "Соберите части файла");
    EXPECT_EQ(dialog.size(), QSize(532, 293));
    QRect screen = dialog.screen()->availableGeometry();
    // A distance of 1 allows for the rounding in the centre of a rectangle.
    EXPECT_LE((dialog.frameGeometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_TRUE(dialog.Memo1->isReadOnly());
    // The horizontal scroll bar only, however many lines it holds.
    const QString held = dialog.Memo1->toPlainText();
    // Forty lines are more than the dialog has room for, which would bring up a vertical bar if
    // one were allowed. The real text is put back afterwards because the checks below read it.
    dialog.Memo1->setPlainText(QString("line\n").repeated(40));
    QTest::qWait(0);
    EXPECT_TRUE(dialog.Memo1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(dialog.Memo1->verticalScrollBar()->isVisible());
    dialog.Memo1->setPlainText(held);
    EXPECT_EQ(dialog.Panel1->text(), "Добавить");
    EXPECT_EQ(dialog.Panel2->text(), "Выполнить");
    EXPECT_EQ(dialog.Panel3->text(), "Прекратить");
    EXPECT_TRUE(dialog.Panel3->isVisible());
    EXPECT_EQ(dialog.Label1->text(), "Осталось найти 3 файла");
    EXPECT_EQ(MemoLines(dialog), QStringList{"2 " + Q(p[1])});

    // The word changes with the number, "2 файла" but "1 файл", so the texts are spelled out here
    // and not built from a count.
    const QString left[] = {"Осталось найти 2 файла", "Осталось найти 1 файл", "Все файлы найдены"};
    QStringList lines = MemoLines(dialog);
    int added = 0;
    // Each round expects Panel1 and no Panel2 before its click, so the swap may come with the last
    // part and no sooner.
    for (int k : {3, 0, 2}) {
      EXPECT_TRUE(dialog.Panel1->isVisible());
      EXPECT_FALSE(dialog.Panel2->isVisible());
      Click(dialog.Panel1);
      lines << QString::number(k + 1) + " " + Q(p[k]);
      EXPECT_EQ(dialog.Label1->text(), left[added++]);
      EXPECT_EQ(MemoLines(dialog), lines);
    }
    // "Выполнить" stands where "Добавить" was, also after a minimise and restore.
    dialog.setWindowState(Qt::WindowMinimized);
    dialog.setWindowState(Qt::WindowNoState);
    QTest::qWait(0);
    EXPECT_FALSE(dialog.Panel1->isVisible());
    EXPECT_TRUE(dialog.Panel2->isVisible());
    EXPECT_EQ(dialog.Label1->text(), "Все файлы найдены");
    // The two panels have the same place, which is why exactly one of them may be visible at a
    // time.
    EXPECT_EQ(dialog.Panel2->geometry(), dialog.Panel1->geometry());
    EXPECT_EQ(MemoLines(dialog), lines);
    Click(dialog.Panel2);
  });
  window.Join();

  ASSERT_TRUE(shown);
  EXPECT_TRUE(window.seam.messages.isEmpty());
  EXPECT_EQ(ReadFile(set.Output()), set.source);
  EXPECT_TRUE(window.form.Label2->isVisible());
  // Each "Добавить" starts at the path recorded for the number read last.
  EXPECT_EQ(StartNames(window.seam), (std::vector<QString>{Q(p[1]), Q(p[3]), Q(p[0])}));
}

// Feeds the dialog one unusable file after another while a single part is missing, and checks that
// a refusal changes neither the count nor the list, and that the set can still be completed.
TEST(CollectPartsDialog, RefusesPartsItCannotUseAndKeepsItsPlace) {
  ScatteredSet set(3, 3000);
  const auto& p = set.parts;
  TempDir other;
  std::filesystem::copy_file(p[0], other / "copy of 1.ptz1");
  std::filesystem::copy_file(p[2], other / "copy of 3.ptz1");
  kolvex::PartHeader header = kolvex::ReadPartHeader(p[1]).value();
  // Flipping one bit of the first byte makes the part look like one of another source. The same
  // flip two lines down undoes it, so that the files made after this differ in their own fault
  // alone.
  header[0] ^= 1;
  WriteFile(other / "foreign.ptz1", HeaderBytes(header) + "x");
  header[0] ^= 1;
  // The set has three parts, so a 5 is out of range.
  header[kolvex::NumberDigitOffset] = '5';
  WriteFile(other / "number5.ptz1", HeaderBytes(header) + "x");
  // Breaks off after 12 bytes; the dialog calls such a file foreign and does not complain about
  // its number.
  WriteFile(other / "short.ptz1", HeaderBytes(header).substr(0, 12));
  // Back to the number still missing when this file is offered, so that the extension is the one
  // thing left to refuse.
  header[kolvex::NumberDigitOffset] = '2';
  // Seven bytes with separators in them, written over the extension. Appended to the output's
  // name, they would lead to another folder.
  std::copy_n("./../xy", 7, header.begin() + 5);
  WriteFile(other / "outside.ptz1", HeaderBytes(header) + "x");
  // The same source split into four: the same tag, another cut.
  std::vector<std::string> four =
      WriteSplitSet(set.home / "clip.mov", other / "four", kolvex::MakeEqualPlan(3000, 4));

  struct Step {
    std::optional<std::string> answer;
    QString message;  // empty: none
    QString partsLeft;
    int memoLines;
  };
  // Part 1 is chosen beforehand, so the first row leaves one part to find and two lines in the
  // list, and that must hold until the last row adds part 2. four[1] is a part 2 as well, so its
  // differing count is the reason for its refusal. A cancelled dialog and a path that does not
  // exist both pass without a message.
  const Step steps[] = {
      {p[2], "", "Осталось найти 1 файл", 2},
      {other / "copy of 1.ptz1", kChosen, "Осталось найти 1 файл", 2},
      {other / "foreign.ptz1", kForeign, "Осталось найти 1 файл", 2},
      {other / "copy of 3.ptz1", kChosen, "Осталось найти 1 файл", 2},
      {other / "number5.ptz1", kBadNumber, "Осталось найти 1 файл", 2},
      {other / "short.ptz1", kForeign, "Осталось найти 1 файл", 2},
      {four[1], kCountDiffers, "Осталось найти 1 файл", 2},
      {other / "outside.ptz1", kBadExtension, "Осталось найти 1 файл", 2},
      {std::nullopt, "", "Осталось найти 1 файл", 2},
      {other / "no such part.ptz1", "", "Осталось найти 1 файл", 2},
      {p[1], "", "Все файлы найдены", 3},
  };
  JoinWindow window(false);
  window.seam.Answer(p[0]);
  window.seam.Answer(set.home / "joined");
  // Queued before the dialog opens, one entry per row, because the second loop takes them off in
  // the same order.
  for (const Step& step : steps) {
    if (step.answer) {
      window.seam.Answer(*step.answer);
    } else {
      window.seam.Cancel();
    }
  }
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.answer.value_or("cancel"));
      // The seam collects messages for the whole run; those from this position on belong to this
      // click.
      qsizetype before = window.seam.messages.size();
      Click(dialog.Panel1);
      QStringList shown = window.seam.messages.mid(before);
      EXPECT_EQ(shown, step.message.isEmpty() ? QStringList{} : QStringList{step.message});
      EXPECT_EQ(dialog.Label1->text(), step.partsLeft);
      EXPECT_EQ(MemoLines(dialog).size(), step.memoLines);
    }
    Click(dialog.Panel2);
  });
  window.Join();

  EXPECT_EQ(ReadFile(set.Output()), set.source);
  // After a refused copy of a part the next search starts at the path recorded
  // for that part, not at the copy; after a foreign part, where it started before.
  const QString p1 = Q(p[0]), p3 = Q(p[2]);
  // Eleven searches for eleven steps. The first starts at part 1, the second at part 3, just
  // added. The refused copy of 1 sends the third back to part 1, where the foreign file leaves the
  // fourth. The copy of 3 moves the fifth to part 3, and the refusals after it change nothing
  // more.
  EXPECT_EQ(StartNames(window.seam),
            (std::vector<QString>{p1, p3, p1, p1, p3, p3, p3, p3, p3, p3, p3}));
}

// A part found already, under another name, and a part of another source of
// the same tag are refused when added, as the join would refuse them later.
TEST(CollectPartsDialog, RefusesWhatTheJoinWouldRefuseWhenItIsAdded) {
  ScatteredSet set(3, 3000);
  const auto& p = set.parts;
  TempDir other;
  // A hard link is the same file under a second name, unlike the copies in the test above. It gets
  // its own message, although its number is taken just as theirs were.
  std::filesystem::create_hard_link(p[0], other / "link to 1.ptz1");
  const kolvex::PartHeader header = kolvex::ReadPartHeader(p[1]).value();
  // Tag, count and number all suit the gap at part 2, so the extension, iso in place of mov, is
  // what gives it away.
  WritePart(other / "iso.ptz1", kolvex::TagOf(header), "clip.iso", 3, 2, std::string(1000, 'z'));
  struct Step {
    std::string answer;
    QString message;  // empty: none
  };
  const Step steps[] = {
      {p[2], ""},
      {other / "link to 1.ptz1", kSameFile},
      {other / "iso.ptz1", kExtensionDiffers},
      {p[1], ""},
  };
  JoinWindow window(false);
  window.seam.Answer(p[0]);
  window.seam.Answer(set.home / "joined");
  for (const Step& step : steps) window.seam.Answer(step.answer);
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.answer);
      const qsizetype before = window.seam.messages.size();
      Click(dialog.Panel1);
      EXPECT_EQ(window.seam.messages.mid(before),
                step.message.isEmpty() ? QStringList{} : QStringList{step.message});
    }
    Click(dialog.Panel2);
  });
  window.Join();

  // The foreign part was filled with "z", so this comparison would also show if its bytes had got
  // in.
  EXPECT_EQ(ReadFile(set.Output()), set.source);
  // The file found already counts as a part read: the next search starts at it.
  const QString p1 = Q(p[0]), p3 = Q(p[2]);
  // Part 3 is added from a start at part 1, the link is searched for from part 3, and its refusal
  // moves the start to part 1's recorded path. The refused iso file leaves it there for the last
  // search.
  EXPECT_EQ(StartNames(window.seam), (std::vector<QString>{p1, p3, p1, p1}));
}

// Leaves the dialog in both ways, by Panel3 and by the close box, each time with a part still to
// find.
TEST(CollectPartsDialog, StoppingCreatesNothingAndTheNextJoinStartsUnmarked) {
  ScatteredSet set(3, 3000);
  const auto& p = set.parts;
  JoinWindow window(false);
  window.seam.Answer(p[0]);
  window.seam.Answer(set.home / "joined");
  window.seam.Answer(p[1]);
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    Click(dialog.Panel1);
    Click(dialog.Panel3);  // "Прекратить"
  });
  window.Join();
  EXPECT_TRUE(set.Made().empty());

  // Part 2 was recorded by the join that stopped; this one has not seen it yet.
  window.seam.Answer(p[2]);
  window.seam.Answer(set.home / "joined");
  window.seam.Answer(p[1]);
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    // The same window joins again, and its list holds the newly chosen part alone.
    EXPECT_EQ(MemoLines(dialog), QStringList{"3 " + Q(p[2])});
    Click(dialog.Panel1);
    // Had the record of part 2 survived, this click would have brought the message that it is
    // already chosen, and the count would still be 2.
    EXPECT_EQ(dialog.Label1->text(), "Осталось найти 1 файл");
    dialog.close();  // the close box
  });
  window.Join();
  // Covers both joins, as they share one seam: stopping is not reported as an error.
  EXPECT_TRUE(window.seam.messages.isEmpty());
  EXPECT_TRUE(set.Made().empty());
}

TEST(CollectPartsDialog, APartDeletedBeforeExecuteStopsTheJoin) {
  ScatteredSet set(3, 3000);
  const auto& p = set.parts;
  JoinWindow window(false);
  window.seam.Answer(p[0]);
  window.seam.Answer(set.home / "joined");
  window.seam.Answer(p[1]);
  window.seam.Answer(p[2]);
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    Click(dialog.Panel1);
    Click(dialog.Panel1);
    // Removed after the dialog has counted all three parts, so the loss can come to light only
    // when the join looks at the files again.
    std::filesystem::remove(p[1]);
    Click(dialog.Panel2);
  });
  window.Join();
  // The text is followed by a line break and the path, so the user learns which of the parts is
  // gone.
  EXPECT_EQ(window.seam.messages, QStringList{kNoParts + "\r\n" + QString::fromStdString(p[1])});
  EXPECT_TRUE(set.Made().empty());
  EXPECT_FALSE(window.form.Label2->isVisible());
}

TEST(CollectPartsDialog, PanelsSinkWhilePressed) {
  // Two parts, so one click on Panel1 completes the set and brings up Panel2.
  ScatteredSet set(2, 500);
  JoinWindow window(false);
  window.seam.Answer(set.parts[0]);
  window.seam.Answer(set.home / "joined");
  window.seam.Answer(set.parts[1]);
  WhenCollecting(window.seam, [&](TForm3& dialog) {
    // Released away from the panel: the bevel comes back, nothing is clicked.
    QTest::mousePress(dialog.Panel3, Qt::LeftButton);
    EXPECT_EQ(dialog.Panel3->frameShadow(), QFrame::Sunken);
    // The point is relative to the panel, so -5, -5 lies just outside its top left corner.
    QTest::mouseRelease(dialog.Panel3, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(dialog.Panel3->frameShadow(), QFrame::Raised);
    // A click on Panel3 would have ended the dialog, so its being open shows that none was
    // counted.
    EXPECT_TRUE(dialog.isVisible());
    // The order matters: Panel2 is hidden until the click on Panel1 has added the last part. A
    // failed ASSERT leaves this callback, not the whole test.
    for (ButtonPanel* panel : {dialog.Panel1, dialog.Panel2}) {
      ASSERT_TRUE(panel->isVisible());
      QTest::mousePress(panel, Qt::LeftButton);
      EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
      // Released over the panel this time, so it counts as a click.
      QTest::mouseRelease(panel, Qt::LeftButton);
      // After Panel2 this reads a panel whose click has just ended the collecting, so the dialog
      // has to outlive its own click.
      EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    }
  });
  window.Join();
  // The presses were real clicks: one added part 2 and the other started the join.
  EXPECT_EQ(ReadFile(set.Output()), set.source);
}
