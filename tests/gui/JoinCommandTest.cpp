/*
 * Runs the main window's join command from the click to the finished file, with a scripted seam in
 * place of dialogs, messages and the Ctrl key. Answers are used up in the order the dialogs come:
 * the chosen part, the output name, then, in manual mode, the other parts for the collect-parts
 * dialog. In automatic mode the others are found from the chosen part's name. The tests then look
 * at the seam's messages and errors, the files on disk, and the window's labels and cursor, which
 * must be back in their idle state however the join ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <filesystem>

#include "core/BlockCopy.h"
#include "core/ChecksumFile.h"
#include "core/Sha256.h"
#include "core/Text.h"
#include "splitset/JoinEngine.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#endif
#include "support/JoinWindow.h"
#include "support/PartFiles.h"
#include "testkit/TempDir.h"

using kolvex::BlockSize;

namespace {

const QString kFilter = "Файлы.ptz1|*.ptz1";
// Stands alone for a part that is foreign or too short, and is followed by the path for one that
// is missing.
const QString kNoParts = "В этой папке нет файлов, которые подлежат сборки в один файл";
const QString kBadCount = "Этот файл нельзя собрать: в нём неверно указано число частей";
const QString kBadNumber = "Этот файл нельзя собрать: в нём неверно указан номер части";
// Marks the handmade parts as one set; a part with another tag counts as foreign to it.
const kolvex::SetTag kTag = {9, 8, 7, 6, 5};

QString NameTaken(const std::string& path) {
  return "Файл с таким именем уже существует.\r\n" + QString::fromStdString(path);
}

// Directory iteration has no defined order, so the names are sorted to be comparable with a
// literal list.
std::vector<std::string> FilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(JoinCommand, SplitSetsComeBackByteForByteInBothModes) {
  struct Case {
    const char* what;
    std::int64_t size;
    kolvex::SplitPlan plan;
  };
  // The sizes sit on the edges of the format and of the copying. 100 bytes in seven parts give six
  // of 14 and one of 16, about the length of a header; a cut at 0 leaves one part with no data,
  // just its 14-byte header. Others lie just beside a multiple of BlockSize or exactly on one.
  const Case cases[] = {
      {"two unequal parts", 1000, kolvex::MakeCutPlan(1000, 999)},
      {"two parts larger than a block", 5 * BlockSize + 3,
       kolvex::MakeCutPlan(5 * BlockSize + 3, 2 * BlockSize - 1)},
      {"three equal", 1001, kolvex::MakeEqualPlan(1001, 3)},
      {"four equal", 5000, kolvex::MakeEqualPlan(5000, 4)},
      {"five equal, larger than a block", 9 * BlockSize, kolvex::MakeEqualPlan(9 * BlockSize, 5)},
      {"six equal", 20000, kolvex::MakeEqualPlan(20000, 6)},
      {"seven equal of 14 and 16 bytes", 100, kolvex::MakeEqualPlan(100, 7)},
      {"a part of exactly 14 bytes", 120, kolvex::MakeCutPlan(120, 0)},
  };
  for (bool automatic : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (automatic ? ", automatic" : ", by hand"));
      TempDir dir;
      std::string source = PatternBytes(c.size, 3);
      WriteFile(dir / "film.avi", source);
      std::vector<std::string> parts = WriteSplitSet(dir / "film.avi", dir / "film", c.plan);

      JoinWindow window(automatic);
      // The part chosen first is one from the middle; by hand, the others follow
      // from the last down.
      int chosen = c.plan.count / 2;
      // For two parts the index is 1, the second part; for seven it is 3, the fourth. The first
      // part thus never comes first by being chosen, and the join has to order the parts itself.
      window.seam.Answer(parts[chosen]);
      window.seam.Answer(dir / "joined");
      if (!automatic) {
        // With five parts, index 2 is chosen and 4, 3, 1, 0 follow, so an output written in the
        // order of choosing would not equal the source.
        for (int k = c.plan.count - 1; k >= 0; --k) {
          if (k != chosen) window.seam.Answer(parts[k]);
        }
        AddPartsThenExecute(window.seam, c.plan.count - 1);
      }
      window.Join();

      // The answer had no extension; "avi" comes from the part headers.
      EXPECT_EQ(ReadFile(dir / "joined.avi"), source);
      EXPECT_TRUE(window.seam.messages.isEmpty()) << window.seam.messages.join("|").toStdString();
      EXPECT_TRUE(window.seam.errors.isEmpty());
      EXPECT_TRUE(window.form.Label2->isVisible());
      EXPECT_FALSE(window.form.Label6->isVisible());
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
      // Guards the two indexes below; by hand, more dialogs follow for the other parts.
      ASSERT_GE(window.seam.dialogs.size(), 2u);
      EXPECT_FALSE(window.seam.dialogs[0].save);
      EXPECT_EQ(window.seam.dialogs[0].fileName, "");
      EXPECT_EQ(window.seam.dialogs[0].filter, kFilter);
      EXPECT_TRUE(window.seam.dialogs[1].save);
      EXPECT_EQ(window.seam.dialogs[1].fileName, "film");
      EXPECT_EQ(window.seam.dialogs[1].filter, "");  // the shared save dialog keeps its own
    }
  }
}

// The name offered is the part's name less its digit and extension, and the output gets a dot and
// the extension stored in the header. The field has seven bytes padded with zeros; when all are
// zero, the dot still stays, giving "report.".
TEST(JoinCommand, OffersTheBaseNameAndAppendsTheStoredExtension) {
  struct Case {
    std::string partName;  // of the part chosen, number 2 of 2
    kolvex::ExtensionField field;
    QString offered;
    std::string output;  // after the save name "report"
  };
  std::vector<Case> cases = {
      {"report2.ptz1", {'t', 'x', 't', 0, 0, 0, 0}, "report", "report.txt"},
      {"отчёт2.ptz1", {'t', 'x', 't', 0, 0, 0, 0}, "отчёт", "report.txt"},
      {"a2.ptz1", {'t', 'x', 't', 0, 0, 0, 0}, "a", "report.txt"},
  };
#ifndef _WIN32
  // Windows makes its own of a name that ends in a dot (Wine drops the dot).
  cases.push_back({"2.ptz1", {0, 0, 0, 0, 0, 0, 0}, "", "report."});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partName);
    TempDir folder;
    TempDir target;
    // Writes part k beside the chosen name and returns its path: for "report2.ptz1" and k = 1 that
    // is "report1.ptz1". The data depends on k, so parts joined in the wrong order would show.
    auto part = [&](int k) {
      std::string path = folder / kolvex::SiblingPartPath(c.partName, k);
      WriteFile(path, HeaderBytes(kolvex::BuildPartHeader(kTag, c.field, 2, k)) +
                          PatternBytes(300, static_cast<unsigned>(k)));
      return path;
    };
    part(1);
    JoinWindow window(true);
    window.seam.Answer(part(2));
    window.seam.Answer(target / "report");
    window.Join();
    ASSERT_EQ(window.seam.dialogs.size(), 2u);
    EXPECT_EQ(window.seam.dialogs[1].fileName, c.offered);
    // The output has a folder apart from the parts, so the listing must hold this one name.
    EXPECT_EQ(FilesIn(target), std::vector<std::string>{c.output});
    EXPECT_EQ(ReadFile(target / c.output), PatternBytes(300, 1) + PatternBytes(300, 2));
  }
}

TEST(JoinCommand, AMissingPartIsReportedBeforeAnythingIsCreated) {
  TempDir dir;
  WriteFile(dir / "src.txt", PatternBytes(900));
  std::vector<std::string> parts =
      WriteSplitSet(dir / "src.txt", dir / "src", kolvex::MakeEqualPlan(900, 3));
  // Part 2 goes while part 3 is the one chosen, so the gap is found only when the others are
  // looked up by name.
  std::filesystem::remove(parts[1]);
  JoinWindow window(true);
  window.seam.Answer(parts[2]);
  window.seam.Answer(dir / "out");
  window.Join();
  // Named, as the other refusals of a part name it.
  EXPECT_EQ(window.seam.messages,
            QStringList{kNoParts + "\r\n" + QString::fromStdString(parts[1])});
  // No "out.txt" in the list: the lookup of the parts comes before the output is created.
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"src.txt", "src1.ptz1", "src3.ptz1"}));
  EXPECT_FALSE(window.form.Label2->isVisible());
}

// What remains depends on how far the join got. With part 1 at fault, nothing has been written and
// the output stays as an empty file; with a later part at fault, the output already holds data and
// is removed.
TEST(JoinCommand, AForeignPartEndsTheJoinAndRemovesAPartialOutput) {
  struct Case {
    const char* what;
    int odd;  // index of the part that does not belong
    std::string oddBytes;
    bool outputStays;
  };
  // The count of 3 agrees with the set, so it is the tag that makes this part foreign.
  const std::string foreign =
      HeaderBytes(kolvex::BuildPartHeader({1, 1, 1, 1, 1}, {}, 3, 1)) + PatternBytes(40);
  const Case cases[] = {
      {"part 1 foreign", 0, foreign, true},
      {"part 3 of 3 foreign", 2, foreign, false},
      {"part 1 shorter than a header", 0, "short", true},
      {"part 2 shorter than a header", 1, std::string(13, '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> parts;
    for (int k = 1; k <= 3; ++k) {
      parts.push_back(dir / ("p" + std::to_string(k) + ".ptz1"));
      WritePart(parts.back(), kTag, "x.bin", 3, k, PatternBytes(3 * BlockSize, k));
    }
    // Replaces one of the good parts just written; the other two still match each other.
    WriteFile(parts[c.odd], c.oddBytes);
    JoinWindow window(true);
    // The part chosen in the main window gives the tag; the odd one is not chosen.
    window.seam.Answer(parts[c.odd == 0 ? 1 : 0]);
    window.seam.Answer(dir / "out");
    window.Join();
    EXPECT_EQ(window.seam.messages, QStringList{kNoParts});
    EXPECT_EQ(Exists(dir / "out.bin"), c.outputStays);
    if (c.outputStays) {
      // The output was created but no byte of any part had reached it.
      EXPECT_EQ(ReadFile(dir / "out.bin"), "");
    }
    EXPECT_FALSE(window.form.Label2->isVisible());
    EXPECT_FALSE(window.form.Label6->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

// The tag follows from the source and not from the split, so equal splits of one file give
// interchangeable parts.
TEST(JoinCommand, PartsOfTwoSplitsOfOneSourceJoinTogether) {
  TempDir first;
  TempDir second;
  std::string source = PatternBytes(30000, 5);
  WriteFile(first / "data.bin", source);
  std::vector<std::string> a =
      WriteSplitSet(first / "data.bin", first / "a", kolvex::MakeEqualPlan(30000, 3));
  std::vector<std::string> b =
      WriteSplitSet(first / "data.bin", second / "b", kolvex::MakeEqualPlan(30000, 3));
  // By hand, because the middle part has another base name and folder and could not be found from
  // the name of the first.
  JoinWindow window(false);
  window.seam.Answer(a[0]);
  window.seam.Answer(first / "joined");
  window.seam.Answer(b[1]);
  window.seam.Answer(a[2]);
  AddPartsThenExecute(window.seam, 2);
  window.Join();
  EXPECT_TRUE(window.seam.messages.isEmpty());
  EXPECT_EQ(ReadFile(first / "joined.bin"), source);
}

// The parts are read through the files their judging opened. A part that
// changed size since is no part of the judged set: the join ends naming it, and
// the output, which would read as whole, is gone. A part put under another's
// name is never read.
TEST(JoinCommand, APartChangedDuringTheJoinEndsItNamingThePart) {
  struct Case {
    const char* what;
    bool grow;  // part 2 grows, or part 3 is replaced under its name
  };
  for (const Case& c : {Case{"part 2 grown", true}, Case{"part 3 replaced", false}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Each part holds 50 blocks, long enough for the Ctrl key to be looked at while part 1 is
    // still being copied.
    const std::string source = PatternBytes(3 * 50 * BlockSize, 4);
    WriteFile(dir / "src.bin", source);
    std::vector<std::string> parts =
        WriteSplitSet(dir / "src.bin", dir / "src", kolvex::MakeEqualPlan(3 * 50 * BlockSize, 3));
    JoinWindow window(true);
    window.seam.Answer(parts[0]);
    window.seam.Answer(dir / "out");
    // The join asks for Ctrl again and again; this flag lets the change happen once, at the first
    // look.
    bool changed = false;
    // While part 1 is copied.
    window.seam.ctrl = [&] {
      if (changed) return false;
      changed = true;
      if (c.grow) {
        // Four more bytes make the size differ from the one the join judged.
        WriteFile(parts[1], ReadFile(parts[1]) + "tail");
      } else {
        // The replacement keeps the 14-byte header, so it would pass for part 3 if it were opened
        // by name; only its data would give it away in the output.
        const std::string header = ReadFile(parts[2]).substr(0, 14);
        // Moved away first: Windows replaces no file that is open.
        std::filesystem::rename(parts[2], dir / "judged");
        WriteFile(parts[2], header + PatternBytes(50 * BlockSize, 9));
      }
      // Ctrl is never reported as held, so the join is not cancelled and any early end comes from
      // the changed part.
      return false;
    };
    window.Join();
    // Without this, a join that never looked at Ctrl would pass the replaced case with nothing
    // replaced.
    ASSERT_TRUE(changed);
    // A file renamed while open is still read through its handle, so this join must succeed with
    // the judged data.
    if (!c.grow) {
      EXPECT_TRUE(window.seam.errors.isEmpty());
      EXPECT_EQ(ReadFile(dir / "out.bin"), source);
      EXPECT_TRUE(window.form.Label2->isVisible());
      continue;
    }
    ASSERT_EQ(window.seam.errors.size(), 1);
    const QString error = window.seam.errors[0];
    EXPECT_TRUE(error.startsWith("Файл «" + QString::fromStdString(parts[1]) +
                                 "» изменился во время работы"))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith("\nНеполный файл удалён, чтобы его не приняли за целый: «" +
                               QString::fromStdString(dir / "out.bin") + "»"))
        << error.toStdString();
    EXPECT_FALSE(Exists(dir / "out.bin"));
    EXPECT_FALSE(window.form.Label2->isVisible());
    EXPECT_FALSE(window.form.Label6->isVisible());
  }
}

// A part that differs from what the set's checksum file recorded at the split
// ends the window's join before "Всё! Готово", naming the part, and the joined
// file goes, in both ways of choosing the parts.
TEST(JoinCommand, APartThatDiffersFromItsChecksumEndsTheJoinNamingIt) {
  // The damaged part is the chosen one in neither mode: it is found by name in the first and added
  // by hand in the second.
  for (const bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic" : "by hand");
    TempDir dir;
    const std::string source = PatternBytes(3 * 50 * BlockSize, 4);
    WriteFile(dir / "src.bin", source);
    std::vector<std::string> parts =
        WriteSplitSet(dir / "src.bin", dir / "src", kolvex::MakeEqualPlan(3 * 50 * BlockSize, 3));
    std::string sums;
    for (const std::string& part : parts) {
      const std::string bytes = ReadFile(part);
      kolvex::Sha256 digest;
      digest.Update(bytes.data(), bytes.size());
      // The digest covers the whole part file, header included, and is listed under the bare file
      // name without its folder.
      sums += kolvex::ChecksumLineText({digest.Finish(), kolvex::FileNameOf(part)});
    }
    // Written before the damage, as at a split, and named after the base name the parts share.
    WriteFile(dir / "src.sha256", sums);
    std::string damaged = ReadFile(parts[1]);
    // Flips one bit in the middle of the data. Header and size stay as they were, so the checks of
    // tag, number and length still pass and only the checksum can tell.
    damaged[damaged.size() / 2] ^= 0x20;
    WriteFile(parts[1], damaged);
    JoinWindow window(automatic);
    window.seam.Answer(parts[0]);
    window.seam.Answer(dir / "out");
    if (!automatic) {
      window.seam.Answer(parts[1]);
      window.seam.Answer(parts[2]);
      AddPartsThenExecute(window.seam, 2);
    }
    window.Join();
    // The damage is reported as an error and not as a message, since the join had already begun
    // its output.
    EXPECT_TRUE(window.seam.messages.isEmpty());
    ASSERT_EQ(window.seam.errors.size(), 1);
    EXPECT_EQ(window.seam.errors[0],
              "Содержимое этой части отличается от записанного при делении: часть повреждена или "
              "взята из другого деления\r\n" +
                  QString::fromStdString(parts[1]) +
                  "\r\nНеполный файл удалён, чтобы его не приняли за целый: «" +
                  QString::fromStdString(dir / "out.bin") + "»");
    EXPECT_FALSE(Exists(dir / "out.bin"));
    EXPECT_FALSE(window.form.Label2->isVisible());
  }
}

// A join cut short by a failure would leave part of the file under the name
// of the whole: it goes, and the error says so.
TEST(JoinCommand, AJoinEndedByAFailedWriteRemovesItsOutputAndSaysSo) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit that a test can lower to make a write fail";
#else
  TempDir dir;
  // The output would need 30 blocks, three times the limit set below, so the write fails partway
  // through.
  WriteFile(dir / "src.bin", PatternBytes(30 * BlockSize));
  std::vector<std::string> parts =
      WriteSplitSet(dir / "src.bin", dir / "src", kolvex::MakeCutPlan(30 * BlockSize, 1000));
  JoinWindow window(false);
  window.seam.Answer(parts[1]);
  window.seam.Answer(dir / "out");
  window.seam.Answer(parts[0]);
  AddPartsThenExecute(window.seam, 1);
  {
    // Fails the output's writes past its first blocks, as a full disk would.
    FileSizeLimit limit(10 * BlockSize);
    // The limit is held for the join alone and ends with the block, before the results are
    // checked.
    window.Join();
  }
  ASSERT_EQ(window.seam.errors.size(), 1);
  const QString out = QString::fromStdString(dir / "out.bin");
  // The system's own reason follows the colon, so just the text before it and the closing sentence
  // are compared.
  EXPECT_TRUE(window.seam.errors[0].startsWith("Ошибка записи в файл «" + out + "»: "))
      << window.seam.errors[0].toStdString();
  EXPECT_TRUE(window.seam.errors[0].endsWith(
      "\nНеполный файл удалён, чтобы его не приняли за целый: «" + out + "»"))
      << window.seam.errors[0].toStdString();
  EXPECT_FALSE(Exists(dir / "out.bin"));
  EXPECT_FALSE(window.form.Label2->isVisible());
  EXPECT_FALSE(window.form.Label6->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
#endif
}

TEST(JoinCommand, CtrlDuringPartTwoOfFourKeepsPartOneAndWholeBlocks) {
  TempDir dir;
  const std::int64_t size = 100 * BlockSize + 77;  // several looks at Ctrl per part
  // Kept in memory so that the output can be compared with each part's data without its header.
  std::vector<std::string> data;
  for (int k = 1; k <= 4; ++k) {
    data.push_back(PatternBytes(size, k));
    WritePart(dir / ("big" + std::to_string(k) + ".ptz1"), kTag, "x.iso", 4, k, data.back());
  }
  // Part 3 belongs to another set: had it been opened, the output would be gone.
  WritePart(dir / "big3.ptz1", {0, 0, 0, 0, 1}, "x.iso", 4, 3, data[2]);
  JoinWindow window(true);
  window.seam.Answer(dir / "big1.ptz1");
  window.seam.Answer(dir / "out");
  // Reports Ctrl as held once the output is longer than part 1, which means that part 2 has begun.
  // file_size throws for a missing file, so this relies on the output existing at the first look.
  window.seam.ctrl = [&] {
    return std::filesystem::file_size(dir / "out.iso") > static_cast<std::uintmax_t>(size);
  };
  // Left visible as if by an earlier success; the cancelled join has to hide it.
  window.form.Label2->show();
  window.Join();

  std::string out = ReadFile(dir / "out.iso");
  // At least something of part 2 was written; otherwise the checks on it below would pass with an
  // empty string.
  ASSERT_GT(out.size(), data[0].size());
  std::string ofPart2 = out.substr(data[0].size());
  EXPECT_EQ(out.substr(0, data[0].size()), data[0]);
  EXPECT_LT(ofPart2.size(), data[1].size());
  // Blocks are counted from the start of part 2: part 1 ends 77 bytes past a block boundary, so
  // the output's whole length is no multiple of BlockSize.
  EXPECT_EQ(ofPart2.size() % BlockSize, 0u);
  EXPECT_EQ(ofPart2, data[1].substr(0, ofPart2.size()));
  EXPECT_TRUE(window.seam.messages.isEmpty());
  EXPECT_FALSE(window.form.Label2->isVisible());
  EXPECT_FALSE(window.form.Label6->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A count from 2 to 7 is accepted and a number from 1 to that count: with 3 parts, '0' and '4' are
// both refused. The count is judged first, so '1' with 'x' is reported as a bad count.
TEST(JoinCommand, RefusesAPartWithABadDigitBeforeAskingForAName) {
  struct Case {
    bool automatic;
    char count;
    char number;
    QString message;  // empty: the join goes on
  };
  // A count of 1 is no set a split writes: one damaged byte would otherwise
  // give part 1 alone as the whole file.
  const Case cases[] = {
      {true, '0', '1', kBadCount},   {false, '8', '1', kBadCount},  {true, '9', '1', kBadCount},
      {false, 'x', '1', kBadCount},  {false, '3', '0', kBadNumber}, {false, '3', '4', kBadNumber},
      {false, '3', '9', kBadNumber}, {false, '3', '?', kBadNumber}, {true, '1', 'x', kBadCount},
      {true, '3', '0', kBadNumber},  {true, '1', '1', kBadCount},   {false, '1', '1', kBadCount},
      {true, '2', '1', ""},
  };
  for (const Case& c : cases) {
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    SCOPED_TRACE((std::string{c.count, '/', c.number}));
    TempDir dir;
    // Built as a valid header first; the two digits are then overwritten with characters that the
    // case asks for.
    kolvex::PartHeader header = kolvex::BuildPartHeader(kTag, {'d', 'a', 't', 0, 0, 0, 0}, 1, 1);
    header[kolvex::CountDigitOffset] = static_cast<std::uint8_t>(c.count);
    header[kolvex::NumberDigitOffset] = static_cast<std::uint8_t>(c.number);
    WriteFile(dir / "part1.ptz1", HeaderBytes(header) + "payload");
    // The second part has the same count and its right number, so for the count '2' the two make a
    // whole set.
    header[kolvex::NumberDigitOffset] = '2';
    WriteFile(dir / "part2.ptz1", HeaderBytes(header) + "+more");
    JoinWindow window(c.automatic);
    window.seam.Answer(dir / "part1.ptz1");
    // A refusal comes before the save dialog, so an answer is queued only where the join gets that
    // far.
    if (c.message.isEmpty()) window.seam.Answer(dir / "joined");
    window.Join();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(window.seam.messages.isEmpty());
      EXPECT_EQ(ReadFile(dir / "joined.dat"), "payload+more");
    } else {
      EXPECT_EQ(window.seam.messages, QStringList{c.message});
      // The open dialog alone was shown.
      EXPECT_EQ(window.seam.dialogs.size(), 1u);
      EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"part1.ptz1", "part2.ptz1"}));
    }
  }
}

TEST(JoinCommand, RefusesAChosenFileTooShortForAHeader) {
  for (bool automatic : {true, false}) {
    TempDir dir;
    // Thirteen bytes, one less than a header.
    WriteFile(dir / "tiny1.ptz1", "0123456789abc");
    JoinWindow window(automatic);
    window.seam.Answer(dir / "tiny1.ptz1");
    window.Join();
    EXPECT_EQ(window.seam.messages, QStringList{kNoParts});
    EXPECT_EQ(window.seam.dialogs.size(), 1u);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"tiny1.ptz1"});
  }
}

TEST(JoinCommand, NeverWritesOverAFileOfTheOutputName) {
  TempDir dir;
  std::vector<std::string> parts;
  for (int k = 1; k <= 2; ++k) {
    parts.push_back(dir / ("r" + std::to_string(k) + ".ptz1"));
    WritePart(parts.back(), kTag, "r.txt", 2, k, PatternBytes(100, k));
  }
  WriteFile(dir / "r.txt", "mine");
  JoinWindow window(true);
  window.seam.Answer(parts[0]);
  // The name answered is free; it is the extension added from the header that turns it into the
  // existing "r.txt".
  window.seam.Answer(dir / "r");
  window.Join();
  EXPECT_EQ(window.seam.messages, QStringList{NameTaken(dir / "r.txt")});
  EXPECT_EQ(ReadFile(dir / "r.txt"), "mine");

  // By hand, a file of that name can appear while the parts are being collected.
  JoinWindow byHand(false);
  byHand.seam.Answer(parts[0]);
  byHand.seam.Answer(dir / "new");
  byHand.seam.Answer(parts[1]);
  // Here Panel1 adds the part, the file appears, and then Panel2 starts the join. A check made
  // only when the name was chosen would miss this file, so the name has to be looked at again when
  // the output is created.
  WhenCollecting(byHand.seam, [&](TForm3& dialog) {
    Click(dialog.Panel1);
    WriteFile(dir / "new.txt", "made meanwhile");
    Click(dialog.Panel2);
  });
  byHand.Join();
  EXPECT_EQ(byHand.seam.messages, QStringList{NameTaken(dir / "new.txt")});
  EXPECT_EQ(ReadFile(dir / "new.txt"), "made meanwhile");
  EXPECT_FALSE(byHand.form.Label2->isVisible());
}

// Step 0 cancels the open dialog, step 1 answers it with a path that does not exist, and step 2
// cancels the save dialog. Part 2 of the set is absent too, but in step 2 the cancel comes before
// anything is said about it.
TEST(JoinCommand, EndsQuietlyWhenADialogIsCancelledOrTheFileIsGone) {
  TempDir dir;
  WritePart(dir / "q1.ptz1", kTag, "q.txt", 2, 1, "data");
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    JoinWindow window(true);
    window.form.Label2->show();  // left from an earlier command
    if (step == 0) window.seam.Cancel();
    if (step == 1) window.seam.Answer(dir / "gone1.ptz1");
    if (step == 2) {
      window.seam.Answer(dir / "q1.ptz1");
      window.seam.Cancel();
    }
    window.Join();
    // The label goes at the start of each run, even one that does nothing else.
    EXPECT_FALSE(window.form.Label2->isVisible());
    EXPECT_TRUE(window.seam.messages.isEmpty());
    EXPECT_TRUE(window.seam.errors.isEmpty());
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"q1.ptz1"});
  }
}

// Both parts are good, so the output's folder, which does not exist, is the sole cause of the
// failure. The error names the full output path, with the extension already added.
TEST(JoinCommand, AnOutputThatCannotBeCreatedIsReportedAsAnError) {
  TempDir dir;
  WritePart(dir / "q1.ptz1", kTag, "q.txt", 2, 1, "data");
  WritePart(dir / "q2.ptz1", kTag, "q.txt", 2, 2, "more");
  JoinWindow window(true);
  window.seam.Answer(dir / "q1.ptz1");
  window.seam.Answer(dir / "no-such-folder/q");
  window.Join();
  ASSERT_EQ(window.seam.errors.size(), 1);
  EXPECT_TRUE(window.seam.errors[0].contains(QString::fromStdString(dir / "no-such-folder/q.txt")))
      << window.seam.errors[0].toStdString();
  EXPECT_FALSE(window.form.Label2->isVisible());
  EXPECT_FALSE(window.form.Label6->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The others are found by changing the digit in the chosen name, so that digit must be there and
// equal the number in the header. In the second case part 1 is called "a3.ptz1": the name says 3,
// the header 1, and the join is refused.
TEST(JoinCommand, TheAutomaticModeNeedsThePartDigitWhereTheSplitPutIt) {
  const QString refusal =
      "Имя этой части изменено: по нему не найти остальные части\r\n"
      "Снимите флажок «Авт. сборка файла» и выберите части сами";
  struct Case {
    const char* what;
    std::vector<std::string> names;  // of parts 1 to 3
    int chosen;
  };
  const Case cases[] = {
      {"names too short to hold it", {"1", "2", "3"}, 1},
      {"digits moved round", {"a3.ptz1", "a1.ptz1", "a2.ptz1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "src.bin", PatternBytes(900));
    std::vector<std::string> parts =
        WriteSplitSet(dir / "src.bin", dir / "src", kolvex::MakeEqualPlan(900, 3));
    for (int k = 0; k < 3; ++k) std::filesystem::rename(parts[k], dir / c.names[k]);
    // Removed so that the folder holds just the three parts when it is listed below.
    std::filesystem::remove(dir / "src.bin");
    JoinWindow window(true);
    window.seam.Answer(dir / c.names[c.chosen]);
    window.Join();
    EXPECT_EQ(window.seam.messages, QStringList{refusal});
    EXPECT_EQ(window.seam.dialogs.size(), 1u);
    // FilesIn returns sorted names, while the case lists them by part number.
    std::vector<std::string> names = c.names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FilesIn(dir), names);
  }
}

// Each case starts from a good set of three parts of 1000 data bytes, spoils it in one way and
// expects one message and an untouched folder. Part 1 is chosen in all of them and stays good, so
// the fault lies in a part that is taken in later.
TEST(JoinCommand, ASetThatCannotComeOutWholeIsRefusedBeforeTheOutputExists) {
  const QString outOfPlace = "Номер в имени этой части не совпадает с номером в ней самой";
  const QString countDiffers = "Эта часть из другого деления файла: в ней другое число частей";
  const QString sameFile = "Этот файл уже взят в сборку под другим именем";
  const QString extensionDiffers = "Эта часть из другого деления файла: в ней другое расширение";
  const QString incomplete =
      "Набор частей неполон: размеры частей не сходятся (деление прервано или часть повреждена)";
  struct Case {
    const char* what;
    bool automatic;
    std::function<void(const std::vector<std::string>&, const TempDir&)> change;
    QString message;
    int named;  // the part whose path follows the message, 0 for none
  };
  // Goes through a third name, because renaming straight onto the other part would replace it.
  // Part 2's place is the first found wrong, so it is the one named.
  auto swap23 = [](const std::vector<std::string>& p, const TempDir& d) {
    std::filesystem::rename(p[1], d / "swap");
    std::filesystem::rename(p[2], p[1]);
    std::filesystem::rename(d / "swap", p[2]);
  };
  // The same source gives the same tag, so the tag cannot tell this part from the right one; its
  // count of 4 does.
  auto fromASplitIntoFour = [](const std::vector<std::string>& p, const TempDir& d) {
    std::vector<std::string> four =
        WriteSplitSet(d / "src.bin", d / "four", kolvex::MakeEqualPlan(3000, 4));
    std::filesystem::rename(four[1], p[1]);
  };
  // The linked file also carries the wrong number for its place, yet the message expected is the
  // one about the same file, so that check has to come first.
  auto linkToPart1 = [](const std::vector<std::string>& p, const TempDir&) {
    std::filesystem::remove(p[2]);
    std::filesystem::create_hard_link(p[0], p[2]);
  };
  // Keeps the header and 500 of the 1000 data bytes: the part still looks valid by itself, and
  // only the sizes taken together show the gap.
  auto stoppedInPart3 = [](const std::vector<std::string>& p, const TempDir&) {
    std::filesystem::resize_file(p[2], 14 + 500);
  };
  // A source of the same sampled bytes (zeros, say) and size, of another kind.
  auto fromAnIsoOfTheSameTag = [](const std::vector<std::string>& p, const TempDir&) {
    std::string part = ReadFile(p[1]);
    // The extension field follows the five bytes of the tag and is seven bytes long. The explicit
    // length keeps the zeros, which would otherwise end the string after "iso", and leaves the
    // part's size unchanged.
    part.replace(5, 7, std::string("iso\0\0\0\0", 7));
    WriteFile(p[1], part);
  };
  const Case cases[] = {
      {"parts renamed into each other's place", true, swap23, outOfPlace, 2},
      {"a part of another split of the source", true, fromASplitIntoFour, countDiffers, 2},
      {"a link in the place of another part", true, linkToPart1, sameFile, 3},
      {"a part with another extension", true, fromAnIsoOfTheSameTag, extensionDiffers, 2},
      // Refused by the collect-parts dialog when added, which names no path.
      {"a part with another extension, by hand", false, fromAnIsoOfTheSameTag, extensionDiffers, 0},
      {"the last part cut short", true, stoppedInPart3, incomplete, 0},
      {"the last part cut short, by hand", false, stoppedInPart3, incomplete, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "src.bin", PatternBytes(3000));
    std::vector<std::string> parts =
        WriteSplitSet(dir / "src.bin", dir / "src", kolvex::MakeEqualPlan(3000, 3));
    c.change(parts, dir);
    // Taken after the change, which itself renames or adds files, so that only the join's own
    // effect is compared.
    std::vector<std::string> before = FilesIn(dir);
    JoinWindow window(c.automatic);
    window.seam.Answer(parts[0]);
    window.seam.Answer(dir / "joined");
    if (!c.automatic) {
      window.seam.Answer(parts[1]);
      window.seam.Answer(parts[2]);
      // "Выполнить" once both were taken, "Прекратить" after a refusal.
      WhenCollecting(window.seam, [](TForm3& dialog) {
        // Both parts are offered even when the first is refused; the set then stays incomplete,
        // Panel2 stays hidden and Panel3 ends the dialog.
        for (int i = 0; i < 2; ++i) Click(dialog.Panel1);
        Click(dialog.Panel2->isVisible() ? dialog.Panel2 : dialog.Panel3);
      });
    }
    window.Join();
    QString expected = c.message;
    // The part number counts from 1 and the vector from 0, so 2 stands for parts[1].
    if (c.named != 0) expected += "\r\n" + QString::fromStdString(parts[c.named - 1]);
    EXPECT_EQ(window.seam.messages, QStringList{expected});
    EXPECT_EQ(FilesIn(dir), before);
    EXPECT_FALSE(window.form.Label2->isVisible());
  }
}

// The stored extension becomes part of the output's path, so separators, dots, a colon or control
// characters in it are refused in both modes.
TEST(JoinCommand, AnExtensionThatCouldNameAnotherPlaceIsRefusedBeforeTheSaveDialog) {
  for (bool automatic : {true, false}) {
    for (std::string_view field : {"./../xy", "..", "a:b", "\x1B[2J"}) {
      SCOPED_TRACE(std::string(field) + (automatic ? ", automatic" : ", by hand"));
      TempDir dir;
      // Zeroed first, so shorter fields end in zeros as a split writes them; "./../xy" fills all
      // seven bytes and has no zero after it.
      kolvex::ExtensionField bytes{};
      std::copy(field.begin(), field.end(), bytes.begin());
      for (int k = 1; k <= 2; ++k) {
        WriteFile(dir / ("x" + std::to_string(k) + ".ptz1"),
                  HeaderBytes(kolvex::BuildPartHeader(kTag, bytes, 2, k)) + PatternBytes(200));
      }
      JoinWindow window(automatic);
      // No answer is queued for a save dialog, since the refusal has to come before it.
      window.seam.Answer(dir / "x1.ptz1");
      window.Join();
      EXPECT_EQ(window.seam.messages,
                QStringList{"Этот файл нельзя собрать: в нём неверно указано расширение"});
      EXPECT_EQ(window.seam.dialogs.size(), 1u);
      EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"x1.ptz1", "x2.ptz1"}));
    }
  }
}
