/*
 * Drives the split command from the click on Label1 to the part files on disk, in a real temporary
 * folder. A test writes a source, queues the answers of the open and save dialogs in the seam and,
 * where the split dialog is to appear, registers with OnDialog what to do in it. Everything has to
 * be scripted before the click, because dialogs and copy run inside it; on return the test
 * compares the messages and errors the seam gathered with the files. What must happen in the
 * middle of a copy hangs on seam.ctrl, which the copy calls between blocks. A part file is read as
 * a 14-byte header followed by its slice of the source.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <functional>

#include "app/MainWindow.h"
#include "core/BlockCopy.h"
#include "core/ui/Controls.h"
#include "splitset/Messages.h"
#include "splitset/ui/SplitDialog.h"
#include "support/CtrlKey.h"
#include "support/DialogDriver.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#include "support/FlushWatch.h"
#include "support/VolumeFault.h"
#endif
#include "support/QStringPrint.h"
#include "support/ScriptedSeam.h"
#include "testkit/TempDir.h"

using kolvex::BlockSize;

namespace {

const QString kTooSmall = "В файле мало байт. Должно быть более 100 байт";

QString NameTaken(const std::string& path) {
  return "Файл с таким именем уже существует.\r\n" + QString::fromStdString(path);
}

// Part numbers start at 1 and follow the base name directly: base ".../film" and k = 2 give
// ".../film2.ptz1".
std::string Part(const std::string& base, int k) {
  return base + std::to_string(k) + ".ptz1";
}

// Chooses `parts` equal parts (3 to 7) and presses "Выполнить".
std::function<void(TForm2&)> EqualParts(int parts) {
  return [parts](TForm2& d) { ChooseEqualPartsAndExecute(d, parts); };
}

#ifdef _WIN32
// Whether a file in `folder` is open: while a handle is open on a file, the
// system refuses to open it for this caller alone.
bool AnyFileOpenIn(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The share mode of 0 makes this open fail when another handle to the file exists, which is
    // what turns it into a probe.
    HANDLE file = CreateFileW(entry.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // Only a sharing violation counts as open; an entry that cannot be opened for another
      // reason, such as a subfolder, is passed over.
      if (GetLastError() == ERROR_SHARING_VIOLATION) return true;
    } else {
      // The probe's own handle must go at once, or the next look at the folder would find it.
      CloseHandle(file);
    }
  }
  return false;
}
#else
// Whether any file descriptor of this process is open on a file in `folder`.
bool AnyFileOpenIn(const std::string& folder) {
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The error code keeps a descriptor that vanished since the listing from throwing; such an
    // entry is skipped.
    auto target = std::filesystem::read_symlink(fd.path(), error);
    // With position 0, rfind tests for a prefix only. The folder must therefore be spelled as the
    // system resolves it, since the link targets are full paths.
    if (!error && target.string().rfind(folder, 0) == 0) return true;
  }
  return false;
}
#endif

// Gives each test its own folder, script and shown window, so no files, messages or label states
// carry over between tests.
class SplitCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { form.show(); }

  // Scripts the open and save dialogs, then clicks "Разделить файл на части".
  void Split(const std::string& source, const std::string& base) {
    // Answers are used up in the order queued: the first goes to the open dialog, the second to
    // the save dialog.
    seam.Answer(source);
    seam.Answer(base);
    QTest::mouseClick(form.Label1, Qt::LeftButton);
  }

  // Checks the state that every ending must leave, be it success, refusal, cancel, stop or error:
  // no Ctrl hint, no busy cursor, gauge back at 0 and no file of the folder still open. Only
  // Label2 differs, and `doneShown` says whether the split ran to its end.
  void ExpectFrameEnded(bool doneShown) {
    EXPECT_EQ(form.Label2->isVisible(), doneShown);
    EXPECT_FALSE(form.Label6->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.Gauge1->value(), 0);
    EXPECT_FALSE(AnyFileOpenIn(dir.Path()));
  }

  TempDir dir;
  ScriptedSeam seam;
  // Uses the same seam that tests go on scripting, so `seam` has to be declared before it: members
  // are built in this order and destroyed in reverse, the window first.
  TForm1 form{seam};
};

}  // namespace

TEST_F(SplitCommandTest, SplitsIntoThreeEqualPartsByteForByte) {
  const std::string text = PatternBytes(5 * BlockSize + 11);
  WriteFile(dir / "film.avi", text);
  // Leftovers of an earlier run: the command has to clear the file name before it shows the open
  // dialog, and hide Label2 before the split dialog comes up.
  form.OpenDialog1.fileName = "left from before";
  form.Label2->show();
  bool doneHiddenMeanwhile = false;
  seam.OnDialog<TForm2>([&](TForm2& d) {
    // Must be noted while the dialog is open, because Label2 is visible again by the time Split
    // returns.
    doneHiddenMeanwhile = !form.Label2->isVisible();
    EqualParts(3)(d);
  });

  Split(dir / "film.avi", dir / "film");

  ASSERT_EQ(seam.dialogs.size(), 2u);
  EXPECT_FALSE(seam.dialogs[0].save);
  EXPECT_EQ(seam.dialogs[0].fileName, "");
  EXPECT_EQ(seam.dialogs[0].filter, "");
  EXPECT_TRUE(seam.dialogs[1].save);
  // The save dialog offers the source's name without folder and extension: "film.avi" gives
  // "film".
  EXPECT_EQ(seam.dialogs[1].fileName, "film");
  EXPECT_EQ(seam.dialogsRun, 1);
  EXPECT_TRUE(doneHiddenMeanwhile);
  EXPECT_TRUE(seam.messages.isEmpty());
  EXPECT_TRUE(seam.errors.isEmpty()) << seam.errors.join("\n").toStdString();

  std::string tag;
  // The first five header bytes are source bytes taken at these fixed offsets, the same in each
  // part of a set. The source must reach past offset 9590 for the lookup to be valid.
  for (int offset : {513, 1034, 3005, 5205, 9590}) tag += text[offset];
  // Rounded down; the last part also takes the remainder, which is why the size check below leaves
  // part 3 out.
  const std::int64_t third = static_cast<std::int64_t>(text.size()) / 3;
  std::string joined;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    std::string part = ReadFile(Part(dir / "film", k));
    // The 14 header bytes are 5 of tag, 7 of extension padded with zeros, one digit for the count
    // of parts and one for this part's number. The explicit length 7 keeps the zeros in the
    // string.
    EXPECT_EQ(part.substr(0, 14), tag + std::string("avi\0\0\0\0", 7) + '3' + char('0' + k));
    if (k < 3) {
      EXPECT_EQ(static_cast<std::int64_t>(part.size()) - 14, third);
    }
    joined += part.substr(14);
  }
  EXPECT_EQ(joined, text);
  EXPECT_FALSE(Exists(Part(dir / "film", 4)));
  ExpectFrameEnded(true);
}

TEST_F(SplitCommandTest, EndsSilentlyWithoutASourceOrABaseName) {
  WriteFile(dir / "src.bin", PatternBytes(1000));
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* what;
    std::function<void()> script;
  };
  std::vector<Case> cases = {
      Case{"open dialog cancelled", [&] { seam.Cancel(); }},
      Case{"source missing", [&] { seam.Answer(dir / "missing.bin"); }},
      Case{"source a folder", [&] { seam.Answer(dir / "folder"); }},
      Case{"save dialog cancelled",
           [&] {
             seam.Answer(dir / "src.bin");
             seam.Cancel();
           }},
  };
#ifndef _WIN32
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a command
  // that simply opened its source would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  cases.push_back(Case{"source a pipe", [&] { seam.Answer(dir / "pipe"); }});
#endif
  // Counted after the pipe is made, so that an equal count at the end means that no case created a
  // file.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script();
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    // An empty queue shows that the command did ask for the scripted answers and did not give up
    // before its dialogs.
    EXPECT_TRUE(seam.answers.empty());
  }
  EXPECT_EQ(seam.dialogsRun, 0);
  EXPECT_TRUE(seam.messages.isEmpty());
  EXPECT_TRUE(seam.errors.isEmpty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), entries);
}

// Part 1 exists whatever count is chosen, so its name can be refused before the user is asked
// anything; no dialog handler is scripted for that reason.
TEST_F(SplitCommandTest, ATakenFirstPartNameRefusesBeforeTheDialog) {
  WriteFile(dir / "src.bin", PatternBytes(1000));
  WriteFile(Part(dir / "out", 1), "keep");

  Split(dir / "src.bin", dir / "out");

  EXPECT_EQ(seam.messages, QStringList{NameTaken(Part(dir / "out", 1))});
  EXPECT_EQ(seam.dialogsRun, 0);
  EXPECT_EQ(ReadFile(Part(dir / "out", 1)), "keep");
  ExpectFrameEnded(false);
}

// Whether part 2 or 3 is needed is known only once the count is chosen. All names are then checked
// before the first write, so part 1 must be missing although its own name was free.
TEST_F(SplitCommandTest, ATakenLaterPartNameRefusesAfterTheDialogWithNothingWritten) {
  WriteFile(dir / "src.bin", PatternBytes(1000));
  WriteFile(Part(dir / "out", 2), "keep");
  seam.OnDialog<TForm2>(EqualParts(3));

  Split(dir / "src.bin", dir / "out");

  EXPECT_EQ(seam.dialogsRun, 1);
  EXPECT_EQ(seam.messages, QStringList{NameTaken(Part(dir / "out", 2))});
  EXPECT_FALSE(Exists(Part(dir / "out", 1)));
  EXPECT_FALSE(Exists(Part(dir / "out", 3)));
  EXPECT_EQ(ReadFile(Part(dir / "out", 2)), "keep");
  ExpectFrameEnded(false);
}

TEST_F(SplitCommandTest, NeedsAtLeastAHundredBytes) {
  WriteFile(dir / "99.bin", PatternBytes(99));
  Split(dir / "99.bin", dir / "small");
  EXPECT_EQ(seam.messages, QStringList{kTooSmall});
  EXPECT_EQ(seam.dialogsRun, 0);
  EXPECT_FALSE(Exists(Part(dir / "small", 1)));

  // The seam keeps gathering across splits, so the first refusal has to be cleared before the
  // second split is judged.
  seam.messages.clear();
  const std::string text = PatternBytes(100);
  WriteFile(dir / "100.bin", text);
  seam.OnDialog<TForm2>(EqualParts(7));
  Split(dir / "100.bin", dir / "hundred");
  EXPECT_TRUE(seam.messages.isEmpty());
  std::string joined;
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    std::string part = ReadFile(Part(dir / "hundred", k));
    // 100 / 7 is 14, so six parts hold 14 bytes and the seventh holds 100 - 6 * 14 = 16, each
    // after its 14-byte header.
    EXPECT_EQ(part.size(), k < 7 ? 14u + 14 : 14u + 16);
    // A source of 100 bytes has a set tag of five zero bytes.
    EXPECT_EQ(part.substr(0, 14), std::string("\0\0\0\0\0bin\0\0\0\0"
                                              "7",
                                              13) +
                                      char('0' + k));
    joined += part.substr(14);
  }
  EXPECT_EQ(joined, text);
  ExpectFrameEnded(true);
}

#ifndef _WIN32
TEST_F(SplitCommandTest, PartsLargerThanFatHoldsAreRefusedAfterTheDialogWithTheCountThatFits) {
  WriteFile(dir / "film.avi", "");
  // 25 GiB in three parts is 8,947,848,533 bytes each, 8,947,848,547 with the header. Six parts
  // would still take about 4.47 billion bytes each, while seven take about 3.83 billion and fit,
  // hence the 7 in the message. Resizing avoids writing the source's content.
  std::filesystem::resize_file(dir / "film.avi", 25 * (std::uintmax_t{1} << 30));
  VolumeFault fat({dir.Path(), kFatMagic, std::nullopt, std::nullopt});
  seam.OnDialog<TForm2>(EqualParts(3));

  Split(dir / "film.avi", dir / "out");

  EXPECT_EQ(seam.dialogsRun, 1);
  EXPECT_EQ(seam.messages,
            QStringList{"Файл «" + QString::fromStdString(Part(dir / "out", 1)) +
                        "» будет размером 8,3 ГиБ (8 947 848 547 байт), а файловая система FAT "
                        "не хранит файлы больше 4,0 ГиБ (4 294 967 295 байт)\n"
                        "Разделите файл на 7 частей: тогда каждая поместится"});
  EXPECT_FALSE(Exists(Part(dir / "out", 1)));
  ExpectFrameEnded(false);
}
#endif

TEST_F(SplitCommandTest, TwoPartsAreCutWhereTheSliderStands) {
  const std::string text = PatternBytes(3000);
  WriteFile(dir / "src", text);
  struct Case {
    int position;
    bool written;  // parts of no bytes are never written
  };
  for (Case c :
       {Case{0, false}, Case{1, true}, Case{1234, true}, Case{2999, true}, Case{3000, false}}) {
    SCOPED_TRACE(c.position);
    // Each round needs a base name of its own, or the parts of the round before would make the
    // command refuse.
    const std::string base = dir / ("cut" + std::to_string(c.position) + "_");
    seam.OnDialog<TForm2>([&](TForm2& d) {
      d.ScrollBar1->setValue(c.position);
      QTest::mouseClick(d.Panel8, Qt::LeftButton);
    });
    Split(dir / "src", base);
    EXPECT_TRUE(seam.messages.isEmpty());
    // At 0 part 1 would be empty, at 3000 part 2 would be; neither cut writes a file or shows a
    // message. At 1234 the parts hold 1234 and 1766 bytes.
    EXPECT_EQ(Exists(Part(base, 1)), c.written);
    EXPECT_FALSE(Exists(Part(base, 3)));
    if (c.written) {
      EXPECT_EQ(ReadFile(Part(base, 1)).substr(14), text.substr(0, c.position));
      EXPECT_EQ(ReadFile(Part(base, 2)).substr(14), text.substr(c.position));
    } else {
      EXPECT_FALSE(Exists(Part(base, 2)));
    }
    ExpectFrameEnded(c.written);
  }
}

TEST_F(SplitCommandTest, CancellingTheDialogWritesNothing) {
  // A sparse source too large for the slider's 32-bit positions.
  const std::int64_t size = 30000000000;
  WriteFile(dir / "huge", "");
  std::filesystem::resize_file(dir / "huge", size);
  int maximum = 0;
  seam.OnDialog<TForm2>([&](TForm2& d) {
    maximum = d.ScrollBar1->maximum();
    QTest::mouseClick(d.Panel9, Qt::LeftButton);
  });
  Split(dir / "huge", dir / "part");
  // A tenth, 3,000,000,000, would still exceed the slider's range, so one position stands for 100
  // bytes and the maximum is 300,000,000.
  EXPECT_EQ(maximum, size / 100);
  EXPECT_FALSE(Exists(Part(dir / "part", 1)));
  EXPECT_TRUE(seam.messages.isEmpty());
  ExpectFrameEnded(false);
}

TEST_F(SplitCommandTest, CtrlHeldDuringPartTwoStopsThere) {
  // The odd 5 bytes keep a full part from being a multiple of BlockSize, so the remainder check
  // below can only pass for a part that was cut between blocks.
  const std::int64_t partSize = 128 * BlockSize + 5;  // several looks at Ctrl per part
  const std::string text = PatternBytes(4 * partSize);
  WriteFile(dir / "src", text);
  const std::string base = dir / "p";
  bool hintShown = false, busyCursor = false;
  seam.ctrl = [&] {
    hintShown = form.Label6->isVisible();
    busyCursor = QApplication::overrideCursor() != nullptr;
    // Reports Ctrl as held from the moment part 2 exists, which lets part 1 finish and stops the
    // copy inside part 2.
    return Exists(Part(base, 2));
  };
  seam.OnDialog<TForm2>(EqualParts(4));

  Split(dir / "src", base);

  EXPECT_TRUE(hintShown);
  EXPECT_TRUE(busyCursor);
  EXPECT_EQ(ReadFile(Part(base, 1)).substr(14), text.substr(0, partSize));
  std::string part2 = ReadFile(Part(base, 2)).substr(14);
  // A stop by Ctrl leaves the blocks already written in place, unlike a failed write, after which
  // the part is removed.
  EXPECT_GT(part2.size(), 0u);
  EXPECT_LT(static_cast<std::int64_t>(part2.size()), partSize);
  EXPECT_EQ(part2.size() % BlockSize, 0u);
  EXPECT_EQ(part2, text.substr(partSize, part2.size()));
  EXPECT_FALSE(Exists(Part(base, 3)));
  EXPECT_FALSE(Exists(Part(base, 4)));
  EXPECT_TRUE(seam.messages.isEmpty());
  EXPECT_TRUE(seam.errors.isEmpty());
  ExpectFrameEnded(false);
}

TEST_F(SplitCommandTest, APressedCtrlKeyIsSeenBetweenBlocks) {
  const std::int64_t partSize = 128 * BlockSize;
  WriteFile(dir / "src", PatternBytes(4 * partSize));
  const std::string base = dir / "p";
  // The desktop's own reading of the key state, fed by key events the window gets.
  DesktopSeam desktop;
  seam.ctrl = [&] { return desktop.CtrlDown(); };
  // The key goes down while the copy processes events, as a user's press would.
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    // The timer also fires while the dialog is open and during part 1; until part 2 exists it does
    // nothing.
    if (!Exists(Part(base, 2))) return;
    press.stop();
    SetCtrlHeld(&form, true);
  });
  // An interval of 0 fires whenever events are processed, so the press can only arrive if the copy
  // lets events through.
  press.start(0);
  seam.OnDialog<TForm2>(EqualParts(4));

  Split(dir / "src", base);
  // Releases the key again, or it would still read as held after this test.
  SetCtrlHeld(&form, false);

  EXPECT_FALSE(desktop.CtrlDown());
  EXPECT_TRUE(Exists(Part(base, 2)));
  EXPECT_LT(static_cast<std::int64_t>(ReadFile(Part(base, 2)).size()) - 14, partSize);
  EXPECT_FALSE(Exists(Part(base, 3)));
  ExpectFrameEnded(false);
}

TEST_F(SplitCommandTest, ClosingTheWindowDuringTheCopyStopsItFirst) {
  const std::int64_t partSize = 128 * BlockSize;
  WriteFile(dir / "src", PatternBytes(4 * partSize));
  const std::string base = dir / "p";
  seam.ctrl = [&] {
    if (Exists(Part(base, 2))) form.close();  // the title bar's close box, between blocks
    // Never reports Ctrl, so closing the window is the only thing that can stop this copy.
    return false;
  };
  seam.OnDialog<TForm2>(EqualParts(4));

  Split(dir / "src", base);

  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Exists(Part(base, 2)));
  EXPECT_FALSE(Exists(Part(base, 3)));
  EXPECT_TRUE(seam.errors.isEmpty());
  ExpectFrameEnded(false);
}

// Part 2 cut short by the failure would join with part 1 into a short file
// without a word: it goes, and the error says so.
TEST_F(SplitCommandTest, AFailedWriteRemovesThePartInHandAndSaysSo) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit that a test can lower to make a write fail";
#else
  WriteFile(dir / "src", PatternBytes(30 * BlockSize));
  seam.OnDialog<TForm2>([](TForm2& d) {
    // Part 1 needs only 1014 bytes and stays under the limit of 10 blocks; part 2 gets nearly 30
    // blocks and runs into it.
    d.ScrollBar1->setValue(1000);
    QTest::mouseClick(d.Panel8, Qt::LeftButton);
  });
  {
    // Fails the writes of the large part 2 as a full disk would.
    FileSizeLimit limit(10 * BlockSize);
    Split(dir / "src", dir / "p");
  }

  ASSERT_EQ(seam.errors.size(), 1);
  const QString part2 = QString::fromStdString(Part(dir / "p", 2));
  EXPECT_TRUE(seam.errors[0].startsWith("Ошибка записи в файл «" + part2 + "»: "))
      << seam.errors[0].toStdString();
  EXPECT_TRUE(seam.errors[0].endsWith("\nНеполная часть удалена, чтобы её не приняли за целую: «" +
                                      part2 + "»"))
      << seam.errors[0].toStdString();
  EXPECT_FALSE(Exists(Part(dir / "p", 2)));
  EXPECT_EQ(ReadFile(Part(dir / "p", 1)).size(), 14u + 1000);
  EXPECT_TRUE(seam.messages.isEmpty());
  ExpectFrameEnded(false);
#endif
}

TEST_F(SplitCommandTest, DoneComesOnlyWithEveryPartAndItsNameOnTheDevice) {
#ifdef _WIN32
  GTEST_SKIP() << "the flushes are watched through interposed POSIX calls";
#else
  WriteFile(dir / "src", PatternBytes(30 * BlockSize));
  seam.OnDialog<TForm2>(EqualParts(3));
  FlushWatch watch;
  Split(dir / "src", dir / "p");
  ExpectFrameEnded(true);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(watch.CallsOn(FlushWatch::Call::Data, Part(dir / "p", k)).size(), 1u) << k;
  }
  ASSERT_FALSE(watch.Calls().empty());
  // The folder must be flushed after the parts: flushing a file's data alone does not ensure that
  // its name in the folder survives.
  EXPECT_EQ(watch.Calls().back().kind, FlushWatch::Call::Folder);
  EXPECT_EQ(watch.Calls().back().path, dir.Path());

  // A stick pulled while part 2 of the next split was still on its way to it.
  watch.Fail(FlushWatch::Call::Data, Part(dir / "q", 2), EIO);
  seam.OnDialog<TForm2>(EqualParts(3));
  Split(dir / "src", dir / "q");
  ASSERT_EQ(seam.errors.size(), 1);
  EXPECT_EQ(seam.errors[0],
            QString::fromStdString(std::string(kolvex::FlushFailedText) + " «" +
                                   Part(dir / "q", 2) + "»: " + std::strerror(EIO) + "\n" +
                                   kolvex::UnfinishedPartText + ": «" + Part(dir / "q", 2) + "»"));
  // The part the device did not take is not left to pass for a whole one.
  EXPECT_FALSE(Exists(Part(dir / "q", 2)));
  EXPECT_FALSE(Exists(Part(dir / "q", 3)));
  ExpectFrameEnded(false);
#endif
}

TEST_F(SplitCommandTest, ASourceReplacedWhileTheDialogIsOpenIsReportedAndNothingIsWritten) {
  WriteFile(dir / "src", PatternBytes(3000));
  seam.OnDialog<TForm2>([&](TForm2& d) {
    // The same length with other bytes, so the size alone cannot give the exchange away; the
    // rename then puts this file under the chosen name before the parts are picked.
    WriteFile(dir / "other", PatternBytes(3000, 4));
    std::filesystem::rename(dir / "other", dir / "src");
    EqualParts(3)(d);
  });
  Split(dir / "src", dir / "p");
  ASSERT_EQ(seam.errors.size(), 1);
  EXPECT_TRUE(seam.errors[0].contains("на его месте теперь другой файл"))
      << seam.errors[0].toStdString();
  EXPECT_FALSE(Exists(Part(dir / "p", 1)));
  ExpectFrameEnded(false);
}
