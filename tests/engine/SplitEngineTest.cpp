#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "splitset/Messages.h"
#include "splitset/SplitEngine.h"
#include "support/FaultPhrase.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#endif

using kolvex::BlockSize;
using kolvex::SplitRefusal;
using kolvex::SplitSource;

namespace {

// Records the gauge's progress and stops when `stop` says so.
class RecordingGauge : public kolvex::Gauge {
 public:
  std::function<bool()> stop = [] { return false; };
  std::int64_t total = -1;
  std::vector<std::int64_t> progress;

  void SetTotal(std::int64_t t) override { total = t; }
  void SetDone(std::int64_t v) override { progress.push_back(v); }
  bool StopRequested() override { return stop(); }
};

SplitSource Prepared(const std::string& sourcePath, const std::string& base) {
  auto prepared = kolvex::PrepareSplit(sourcePath, base);
  if (auto* refusal = std::get_if<SplitRefusal>(&prepared)) {
    ADD_FAILURE() << "refused: " << PhraseOf(refusal->fault);
    return {};
  }
  return std::get<SplitSource>(prepared);
}

std::string RefusalOf(const std::string& sourcePath, const std::string& base) {
  auto prepared = kolvex::PrepareSplit(sourcePath, base);
  auto* refusal = std::get_if<SplitRefusal>(&prepared);
  return refusal ? PhraseOf(refusal->fault) + refusal->fault.path : std::string("(no refusal)");
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace

TEST(SplitEngine, SplitsNotesIntoFourPartsWithTheirHeaders) {
  TempDir dir;
  const std::string text = PatternBytes(5000);
  WriteFile(dir / "notes.txt", text);
  const std::string base = dir / "notes";

  SplitSource source = Prepared(dir / "notes.txt", base);
  EXPECT_EQ(source.size, 5000);
  kolvex::SplitPlan plan = kolvex::MakeEqualPlan(source.size, 4);
  ASSERT_TRUE(kolvex::IsExecutablePlan(plan, source.size));
  EXPECT_FALSE(kolvex::CheckPartNames(base, 4));
  kolvex::CopyBuffer buffer;
  kolvex::SilentGauge gauge;
  EXPECT_FALSE(kolvex::WriteParts(source, base, plan, gauge, buffer));

  std::string tag;
  for (int offset : {524, 643, 741, 813, 977}) tag += text[offset];
  const std::string ext = Bytes({0x74, 0x78, 0x74, 0, 0, 0, 0});
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    std::string part = ReadFile(dir / ("notes" + std::to_string(k) + ".ptz1"));
    EXPECT_EQ(part.size(), 1264u);
    EXPECT_EQ(part.substr(0, 14), tag + ext + '4' + static_cast<char>('0' + k));
    EXPECT_EQ(part.substr(14), text.substr(1250 * (k - 1), 1250));
  }
  EXPECT_FALSE(Exists(dir / "notes5.ptz1"));
}

TEST(SplitEngine, PrepareRefusesATakenFirstNameBeforeLookingAtTheSource) {
  TempDir dir;
  WriteFile(dir / "small.bin", PatternBytes(99));
  WriteFile(dir / "big.bin", PatternBytes(100));
  WriteFile(dir / "out1.ptz1", "mine");
  const std::string taken = "Файл с таким именем уже существует.\r\n" + (dir / "out1.ptz1");
  const std::string tooSmall = "В файле мало байт. Должно быть более 100 байт";

  EXPECT_EQ(RefusalOf(dir / "small.bin", dir / "out"), taken);
  EXPECT_EQ(RefusalOf(dir / "missing.bin", dir / "out"), taken);
  EXPECT_EQ(RefusalOf(dir / "small.bin", dir / "free"), tooSmall);
  EXPECT_THROW(kolvex::PrepareSplit(dir / "missing.bin", dir / "free"), kolvex::FileError);

  SplitSource hundred = Prepared(dir / "big.bin", dir / "free");
  EXPECT_EQ(hundred.size, 100);
  EXPECT_EQ(hundred.tag, kolvex::SetTag{});
  EXPECT_EQ(hundred.extension, kolvex::MakeExtensionField("big.bin"));
  EXPECT_EQ(ReadFile(dir / "out1.ptz1"), "mine");
}

TEST(SplitEngine, CheckPartNamesNamesTheFirstTakenPartOfThePlan) {
  TempDir dir;
  const std::string base = dir / "film";
  EXPECT_FALSE(kolvex::CheckPartNames(base, 7));
  WriteFile(dir / "film4.ptz1", "");
  EXPECT_FALSE(kolvex::CheckPartNames(base, 3));
  WriteFile(dir / "film2.ptz1", "");
  auto refusal = kolvex::CheckPartNames(base, 4);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->fault.what, kolvex::Fault::NameTaken);
  EXPECT_EQ(refusal->fault.path, dir / "film2.ptz1");
}

TEST(SplitEngine, ANameTakenByAFolderOrALinkIsTakenAndNeverWrittenThrough) {
  TempDir dir;
  const std::string base = dir / "film";
  const auto expectTaken = [&] {
    auto refusal = kolvex::CheckPartNames(base, 3);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->fault.what, kolvex::Fault::NameTaken);
    EXPECT_EQ(refusal->fault.path, dir / "film2.ptz1");
    std::filesystem::remove(dir / "film2.ptz1");
  };
  std::filesystem::create_directory(dir / "film2.ptz1");
  expectTaken();
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
  std::filesystem::create_symlink("nowhere", dir / "film2.ptz1");
  expectTaken();
  // A link that appears after the check is not followed either.
  WriteFile(dir / "src", PatternBytes(300));
  auto prepared = kolvex::PrepareSplit(dir / "src", dir / "late");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "late2.ptz1");
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  EXPECT_THROW(kolvex::WriteParts(std::get<kolvex::SplitSource>(prepared), dir / "late",
                                  kolvex::MakeEqualPlan(300, 3), gauge, buffer),
               kolvex::FileError);
  EXPECT_FALSE(Exists(dir / "elsewhere"));
#endif
}

TEST(SplitEngine, OnlyPlansThatWriteEveryPartAreExecutable) {
  struct Case {
    kolvex::SplitPlan plan;
    bool executable;
  };
  kolvex::SplitPlan wrongTotal = kolvex::MakeEqualPlan(1000, 3);
  wrongTotal.sizes[2] -= 1;
  for (const Case& c :
       {Case{kolvex::SplitPlan{}, false}, Case{kolvex::MakeCutPlan(1000, 0), false},
        Case{kolvex::MakeCutPlan(1000, 1000), false}, Case{kolvex::MakeCutPlan(1000, 1), true},
        Case{kolvex::MakeCutPlan(1000, 999), true}, Case{kolvex::MakeEqualPlan(1000, 7), true},
        Case{wrongTotal, false}}) {
    SCOPED_TRACE(testing::Message()
                 << int{c.plan.count} << ": " << c.plan.sizes[0] << ", " << c.plan.sizes[1]);
    EXPECT_EQ(kolvex::IsExecutablePlan(c.plan, 1000), c.executable);
  }
}

TEST(SplitEngine, ProgressRunsOverTheWholeSourceAcrossParts) {
  TempDir dir;
  const std::int64_t size = 4 * (100 * BlockSize + 123);
  WriteFile(dir / "src", PatternBytes(size));
  SplitSource source = Prepared(dir / "src", dir / "p");
  kolvex::CopyBuffer buffer;
  RecordingGauge gauge;
  EXPECT_FALSE(
      kolvex::WriteParts(source, dir / "p", kolvex::MakeEqualPlan(size, 4), gauge, buffer));

  EXPECT_EQ(gauge.total, size);
  std::vector<std::int64_t> shown;
  for (std::int64_t v : gauge.progress) {
    if (v != 0) shown.push_back(v);
  }
  ASSERT_FALSE(shown.empty());
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  // Every full block but each part's last moved the gauge; partial blocks did not.
  EXPECT_EQ(shown.back(), 4 * 100 * BlockSize);
  EXPECT_EQ(gauge.progress.back(), 0);
}

TEST(SplitEngine, AStopKeepsTheFinishedPartsAndThePartInHand) {
  TempDir dir;
  const std::int64_t partSize = 100 * BlockSize + 7;
  const std::string text = PatternBytes(4 * partSize);
  WriteFile(dir / "src", text);
  const std::string base = dir / "p";
  SplitSource source = Prepared(dir / "src", base);
  kolvex::CopyBuffer buffer;
  RecordingGauge gauge;
  gauge.stop = [&] { return Exists(dir / "p2.ptz1"); };
  EXPECT_TRUE(
      kolvex::WriteParts(source, base, kolvex::MakeEqualPlan(source.size, 4), gauge, buffer));

  std::string part1 = ReadFile(dir / "p1.ptz1");
  std::string part2 = ReadFile(dir / "p2.ptz1");
  EXPECT_EQ(part1.substr(14), text.substr(0, partSize));
  std::int64_t held = static_cast<std::int64_t>(part2.size()) - 14;
  EXPECT_GT(held, 0);
  EXPECT_LT(held, partSize);
  EXPECT_EQ(held % BlockSize, 0);
  EXPECT_EQ(part2.substr(14), text.substr(partSize, held));
  EXPECT_EQ(part2[13], '2');
  EXPECT_FALSE(Exists(dir / "p3.ptz1"));
  EXPECT_FALSE(Exists(dir / "p4.ptz1"));
}

// A part cut short by a fault would join without a word (a set of two can be
// cut anywhere): the part in hand goes, and the error says so; the parts
// finished before it stay.
TEST(SplitEngine, AFailedCopyRemovesThePartInHandAndSaysSo) {
  struct Case {
    const char* what;
    bool fullDisk;
    std::string says;  // the error's first line, "P2" standing for part 2's path
  };
  std::vector<Case> cases = {
      {"the source cut short", false,
       "Файл «SRC» короче, чем ожидалось: он изменился во время работы"},
  };
#ifndef _WIN32
  // RLIMIT_FSIZE fails the write.
  cases.push_back({"a full disk", true, "Ошибка записи в файл «P2»: File too large"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::int64_t size = 100 * BlockSize;
    WriteFile(dir / "src", PatternBytes(size));
    SplitSource source = Prepared(dir / "src", dir / "p");
    kolvex::CopyBuffer buffer;
    RecordingGauge gauge;
    if (!c.fullDisk) {
      gauge.stop = [&] {
        if (Exists(dir / "p2.ptz1")) std::filesystem::resize_file(dir / "src", size - BlockSize);
        return false;
      };
    }
    std::string error;
    try {
#ifndef _WIN32
      std::optional<FileSizeLimit> limit;
      if (c.fullDisk) limit.emplace(size / 2);
#endif
      kolvex::WriteParts(source, dir / "p", kolvex::MakeCutPlan(size, size / 4), gauge, buffer);
      ADD_FAILURE() << "no error";
    } catch (const kolvex::FileError& e) {
      error = e.what();
    }
    std::string says = c.says;
    if (says.find("SRC") != std::string::npos) says.replace(says.find("SRC"), 3, dir / "src");
    if (says.find("P2") != std::string::npos) says.replace(says.find("P2"), 2, dir / "p2.ptz1");
    EXPECT_EQ(error, says + "\n" + kolvex::UnfinishedPartText + ": «" + (dir / "p2.ptz1") + "»");
    EXPECT_FALSE(Exists(dir / "p2.ptz1"));
    EXPECT_EQ(ReadFile(dir / "p1.ptz1").size(), static_cast<std::size_t>(14 + size / 4));
  }
}

TEST(SplitEngine, ASourceThatChangedAfterItWasMeasuredIsAnError) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
    const char* says;
  };
  const Case cases[] = {
      {"shrunk", [](const TempDir& d) { std::filesystem::resize_file(d / "src", 3000); },
       "его размер уже не 4000 байт"},
      {"grown", [](const TempDir& d) { std::filesystem::resize_file(d / "src", 5000); },
       "его размер уже не 4000 байт"},
      {"replaced by another file of its size",
       [](const TempDir& d) {
         WriteFile(d / "other", PatternBytes(4000, 9));
         std::filesystem::rename(d / "other", d / "src");
       },
       "на его месте теперь другой файл"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "src", PatternBytes(4000));
    SplitSource source = Prepared(dir / "src", dir / "p");
    c.change(dir);
    kolvex::CopyBuffer buffer;
    kolvex::SilentGauge gauge;
    try {
      kolvex::WriteParts(source, dir / "p", kolvex::MakeEqualPlan(4000, 3), gauge, buffer);
      ADD_FAILURE() << "no error";
    } catch (const kolvex::FileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    EXPECT_FALSE(Exists(dir / "p1.ptz1"));
  }
}

TEST(SplitEngine, RefusesASourceWhoseExtensionTheJoinWouldTakeForDamage) {
#ifdef _WIN32
  // A ":" or "\\" ends a name there, and control characters cannot be in one.
  for (const char* name : {"a.\x7F"}) {
#else
  for (const char* name : {"a.b:c", "a.x\\y", "a.x\ty", "a.\x7F"}) {
#endif
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFile(dir / name, PatternBytes(500));
    EXPECT_EQ(RefusalOf(dir / name, dir / "p"),
              "Этот файл нельзя разделить: в расширении его имени есть недопустимые знаки");
    EXPECT_FALSE(Exists(dir / "p1.ptz1"));
  }
}

TEST(SplitEngine, OffersTheSourceNameWithoutItsExtension) {
  EXPECT_EQ(kolvex::OfferedSplitBase("/home/u/film.avi"), "film");
  EXPECT_EQ(kolvex::OfferedSplitBase("/home/u/archive.tar.gz"), "archive.tar");
  EXPECT_EQ(kolvex::OfferedSplitBase("/home/u.v/notes"), "notes");
}
