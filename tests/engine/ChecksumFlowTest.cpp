#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/PackFlow.h"
#include "archive/RestoreEngine.h"
#include "archive/RestoreFlow.h"
#include "core/ChecksumFile.h"
#include "core/Sha256.h"
#include "core/Text.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinFlow.h"
#include "splitset/Messages.h"
#include "splitset/SplitFlow.h"
#include "support/FaultPhrase.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/WriteFault.h"
#endif

using kolvex::Outcome;

namespace {

// Stops the copy at its first look, when asked to.
class Gauge : public kolvex::SilentGauge {
 public:
  bool stop = false;
  bool StopRequested() override { return stop; }
};

class Split : public kolvex::SplitQuestions {
 public:
  std::string source;
  std::string base;
  kolvex::SplitPlan plan;
  Gauge gauge;
  std::optional<std::string> Source() override { return source; }
  std::optional<std::string> BaseName(const std::string&) override { return base; }
  std::optional<kolvex::SplitPlan> Plan(std::int64_t) override { return plan; }
  kolvex::Gauge& Copying(const kolvex::SplitSource&) override { return gauge; }
};

class Join : public kolvex::JoinQuestions {
 public:
  std::string first;
  std::string output;
  kolvex::SilentGauge gauge;
  std::optional<std::string> FirstPart() override { return first; }
  std::optional<std::string> Output(const std::string&, const kolvex::PartHeader&) override {
    return output;
  }
  std::optional<std::vector<std::string>> PartsByHand(const std::string&,
                                                      const kolvex::PartHeader& header) override {
    std::vector<std::string> parts;
    for (int k = 1; k <= *kolvex::PartCountOf(header); ++k) {
      parts.push_back(kolvex::SiblingPartPath(first, k));
    }
    return parts;
  }
  kolvex::Gauge& Copying(std::span<const kolvex::PartLook>) override { return gauge; }
};

class Pack : public kolvex::PackQuestions {
 public:
  std::vector<std::string> items;
  std::string archive;
  Gauge gauge;
  std::vector<std::string> Items() override { return items; }
  std::optional<std::string> Archive() override { return archive; }
  kolvex::Gauge& Copying(const kolvex::EntryList&) override { return gauge; }
};

class Restore : public kolvex::RestoreQuestions {
 public:
  std::string archive;
  std::string folder;
  kolvex::SilentGauge gauge;
  std::optional<std::string> Archive() override { return archive; }
  std::optional<std::string> Folder(const std::string&) override { return folder; }
  kolvex::Gauge& Copying(const std::string&) override { return gauge; }
};

std::string DigestOf(const std::string& path) {
  const std::string bytes = ReadFile(path);
  kolvex::Sha256 digest;
  digest.Update(bytes.data(), bytes.size());
  return kolvex::HexOf(digest.Finish());
}

// The checksum file sha256sum writes for `names` in `dir`; nothing where the
// system has no sha256sum.
std::optional<std::string> Sha256sumOf(const TempDir& dir, const std::vector<std::string>& names) {
#ifdef _WIN32
  (void)dir;
  (void)names;
  return std::nullopt;
#else
  if (std::system("command -v sha256sum >/dev/null 2>&1") != 0) return std::nullopt;
  std::string command = "cd '" + dir.Path() + "' && sha256sum";
  for (const std::string& name : names) command += " '" + name + "'";
  command += " > '" + (dir / "by-sha256sum") + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return ReadFile(dir / "by-sha256sum");
#endif
}

// Checks the checksum file at `sums` against the files `names` beside it,
// line by line, and against sha256sum's own where there is one.
void ExpectChecksumFile(const TempDir& dir, const std::string& sums,
                        const std::vector<std::string>& names) {
  const std::string text = ReadFile(dir / sums);
  const kolvex::ChecksumList list = kolvex::ParseChecksums(text);
  ASSERT_EQ(list.lines.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(list.lines[i].name, names[i]);
    EXPECT_EQ(kolvex::HexOf(list.lines[i].digest), DigestOf(dir / names[i])) << names[i];
  }
  if (std::optional<std::string> theirs = Sha256sumOf(dir, names)) {
    EXPECT_EQ(text, *theirs);
  }
}

const kolvex::JoinOptions kWindow{};
const kolvex::JoinOptions kWindowByHand{.automatic = false};
const kolvex::JoinOptions kCommandLine{.judgeSetBeforeOutput = true};
const kolvex::JoinOptions kCommandLineByHand{.automatic = false, .judgeSetBeforeOutput = true};
const std::vector<const kolvex::JoinOptions*> kJoinWays = {&kWindow, &kWindowByHand, &kCommandLine,
                                                           &kCommandLineByHand};

// Splits `source` in `dir` into parts of `base` with their checksum file.
Outcome SplitWithSums(const TempDir& dir, const std::string& source, const std::string& base,
                      const kolvex::SplitPlan& plan) {
  Split split;
  split.source = dir / source;
  split.base = dir / base;
  split.plan = plan;
  return kolvex::RunSplit(split, {.checksum = true});
}

constexpr std::int64_t kSize = 1536 * 1024 + 7;  // several halves of the buffer per part

}  // namespace

// The checksum file of a split names the original as the join names it and
// each part, in sha256sum's own bytes, for an even split and a cut, under a
// name with spaces and Cyrillic letters.
TEST(ChecksumFlow, SplitWritesTheSetsChecksumFileAsSha256sumWould) {
  struct Case {
    const char* what;
    kolvex::SplitPlan plan;
  };
  const std::vector<Case> cases = {{"three parts", kolvex::MakeEqualPlan(kSize, 3)},
                                   {"a cut", kolvex::MakeCutPlan(kSize, 1000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "Мой фильм.mkv", PatternBytes(kSize));
    ASSERT_EQ(SplitWithSums(dir, "Мой фильм.mkv", "Копия фильма", c.plan).kind, Outcome::Done);
    std::filesystem::rename(NativePath(dir / "Мой фильм.mkv"),
                            NativePath(dir / "Копия фильма.mkv"));
    std::vector<std::string> names = {"Копия фильма.mkv"};
    for (int k = 1; k <= c.plan.count; ++k)
      names.push_back(kolvex::PartFileName("Копия фильма", k));
    ExpectChecksumFile(dir, "Копия фильма.sha256", names);
  }
}

// A checksum file speaks of a finished set only: its name taken refuses the
// split before any part; a stop or a failure leaves none.
TEST(ChecksumFlow, SplitLeavesNoChecksumFileUnlessTheSetIsFinished){{TempDir dir;
WriteFile(dir / "a.bin", PatternBytes(kSize));
WriteFile(dir / "a.sha256", "mine");
const Outcome outcome = SplitWithSums(dir, "a.bin", "a", kolvex::MakeEqualPlan(kSize, 3));
EXPECT_EQ(outcome.kind, Outcome::Refused);
EXPECT_EQ(outcome.fault.what, kolvex::Fault::NameTaken);
EXPECT_EQ(outcome.fault.path, dir / "a.sha256");
EXPECT_FALSE(Exists(dir / "a1.ptz1"));
EXPECT_EQ(ReadFile(dir / "a.sha256"), "mine");
}
{
  TempDir dir;
  WriteFile(dir / "a.bin", PatternBytes(kSize));
  Split split;
  split.source = dir / "a.bin";
  split.base = dir / "a";
  split.plan = kolvex::MakeEqualPlan(kSize, 3);
  split.gauge.stop = true;
  EXPECT_EQ(kolvex::RunSplit(split, {.checksum = true}).kind, Outcome::Stopped);
  EXPECT_TRUE(Exists(dir / "a1.ptz1"));
  EXPECT_FALSE(Exists(dir / "a.sha256"));
}
#ifndef _WIN32
{
  TempDir dir;
  WriteFile(dir / "a.bin", PatternBytes(kSize));
  const WriteFault fault(dir / "a3.ptz1", 1000);
  EXPECT_EQ(SplitWithSums(dir, "a.bin", "a", kolvex::MakeEqualPlan(kSize, 3)).kind,
            Outcome::Failed);
  EXPECT_FALSE(Exists(dir / "a.sha256"));
}
#endif
}

// A part whose bytes changed on the way stops the join in every way of
// choosing parts, naming the part; the joined file is removed. A set of two
// can be cut anywhere, so only the checksum tells a part of another cut or a
// part cut short.
TEST(ChecksumFlow, JoinRefusesAPartThatDiffersFromItsChecksum) {
  struct Case {
    const char* what;
    int parts;
    int damaged;  // the part at fault
    std::function<void(const TempDir&)> damage;
  };
  const auto flip = [](int k) {
    return [k](const TempDir& dir) {
      const std::string part = dir / kolvex::PartFileName("p", k);
      std::string bytes = ReadFile(part);
      bytes[bytes.size() / 2] ^= 0x01;
      WriteFile(part, bytes);
    };
  };
  const std::vector<Case> cases = {
      {"a byte of the first part", 3, 1, flip(1)},
      {"a byte of the middle part", 3, 2, flip(2)},
      {"a byte of the last part", 3, 3, flip(3)},
      {"the last part of another cut of the same file", 2, 2,
       [](const TempDir& dir) {
         TempDir other;
         WriteFile(other / "film.bin", ReadFile(dir / "film.bin"));
         ASSERT_EQ(SplitWithSums(other, "film.bin", "p", kolvex::MakeCutPlan(kSize, 700000)).kind,
                   Outcome::Done);
         WriteFile(dir / "p2.ptz1", ReadFile(other / "p2.ptz1"));
       }},
      {"the last of two parts cut short", 2, 2,
       [](const TempDir& dir) {
         std::filesystem::resize_file(NativePath(dir / "p2.ptz1"), 300000);
       }},
  };
  for (const Case& c : cases) {
    for (const kolvex::JoinOptions* options : kJoinWays) {
      SCOPED_TRACE(std::string(c.what) + (options->automatic ? ", automatic" : ", by hand") +
                   (options->judgeSetBeforeOutput ? ", command line" : ", window"));
      TempDir dir;
      WriteFile(dir / "film.bin", PatternBytes(kSize));
      const kolvex::SplitPlan plan =
          c.parts == 2 ? kolvex::MakeCutPlan(kSize, 600000) : kolvex::MakeEqualPlan(kSize, c.parts);
      ASSERT_EQ(SplitWithSums(dir, "film.bin", "p", plan).kind, Outcome::Done);
      c.damage(dir);
      Join join;
      join.first = dir / "p1.ptz1";
      join.output = dir / "out.bin";
      const Outcome outcome = kolvex::RunJoin(join, *options);
      EXPECT_EQ(outcome.kind, Outcome::Damaged);
      const std::string part = dir / kolvex::PartFileName("p", c.damaged);
      EXPECT_EQ(outcome.fault.what, kolvex::Fault::Differs);
      EXPECT_EQ(PhraseOf(outcome.fault), kolvex::PartDiffersText);
      EXPECT_EQ(outcome.fault.path, part);
      EXPECT_NE(kolvex::FileFaultText(outcome.fault.file).find(kolvex::UnfinishedJoinedFileText),
                std::string::npos);
      EXPECT_FALSE(Exists(dir / "out.bin"));
    }
  }
}

// An intact set joins with its checksum file as without; one that cannot be
// parsed refuses the join before the joined file exists; one that names none
// of these parts says nothing of them.
TEST(ChecksumFlow, JoinTakesTheChecksumFileBesideTheFirstPart) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    Outcome::Kind kind;
  };
  const std::vector<Case> cases = {
      {"intact", [](const TempDir&) {}, Outcome::Done},
      {"a line that is none",
       [](const TempDir& dir) { WriteFile(dir / "p.sha256", ReadFile(dir / "p.sha256") + "x\n"); },
       Outcome::Refused},
      {"of other files",
       [](const TempDir& dir) {
         WriteFile(dir / "p.sha256", std::string(64, '0') + "  other.bin\n");
       },
       Outcome::Done},
  };
  for (const Case& c : cases) {
    for (const kolvex::JoinOptions* options : kJoinWays) {
      SCOPED_TRACE(std::string(c.what) + (options->automatic ? ", automatic" : ", by hand") +
                   (options->judgeSetBeforeOutput ? ", command line" : ", window"));
      TempDir dir;
      WriteFile(dir / "film.bin", PatternBytes(kSize));
      ASSERT_EQ(SplitWithSums(dir, "film.bin", "p", kolvex::MakeEqualPlan(kSize, 4)).kind,
                Outcome::Done);
      c.prepare(dir);
      Join join;
      join.first = dir / "p3.ptz1";
      join.output = dir / "out.bin";
      const Outcome outcome = kolvex::RunJoin(join, *options);
      EXPECT_EQ(outcome.kind, c.kind) << PhraseOf(outcome.fault);
      if (c.kind == Outcome::Done) {
        EXPECT_EQ(ReadFile(dir / "out.bin"), ReadFile(dir / "film.bin"));
      } else {
        EXPECT_EQ(PhraseOf(outcome.fault), "Файл контрольных сумм «" + (dir / "p.sha256") +
                                               "» повреждён: строка 6 не в формате sha256sum");
        EXPECT_FALSE(Exists(dir / "out.bin"));
      }
    }
  }
}

// The archive's checksum file is sha256sum's, written only for a whole
// archive; a restore checks the archive against it and calls a difference
// damage after the last record, leaving what it restored.
TEST(ChecksumFlow, PackWritesAndRestoreChecksTheArchivesChecksum) {
  TempDir dir;
  std::filesystem::create_directories(NativePath(dir / "tree/sub"));
  WriteFile(dir / "tree/big.bin", PatternBytes(3 * 1024 * 1024 + 11));
  WriteFile(dir / "tree/mid.bin", PatternBytes(40000, 2));
  for (int i = 0; i < 50; ++i) WriteFile(dir / ("tree/sub/" + std::to_string(i)), "small");
  Pack stopped;
  stopped.items = {dir / "tree"};
  stopped.archive = dir / "stopped.aiof";
  stopped.gauge.stop = true;
  EXPECT_EQ(kolvex::RunPack(stopped, {.checksum = true}).kind, Outcome::Stopped);
  EXPECT_FALSE(Exists(dir / "stopped.aiof.sha256"));

  Pack pack;
  pack.items = {dir / "tree"};
  pack.archive = dir / "t.aiof";
  ASSERT_EQ(kolvex::RunPack(pack, {.checksum = true}).kind, Outcome::Done);
  ExpectChecksumFile(dir, "t.aiof.sha256", {"t.aiof"});

  Restore intact;
  intact.archive = dir / "t.aiof";
  intact.folder = dir / "intact";
  EXPECT_EQ(kolvex::RunRestore(intact).kind, Outcome::Done);

  // One byte inside big.bin's data: the records read as sound.
  std::string bytes = ReadFile(dir / "t.aiof");
  const std::size_t at = bytes.find(PatternBytes(3 * 1024 * 1024 + 11).substr(2000000, 64));
  ASSERT_NE(at, std::string::npos);
  bytes[at] ^= 0x40;
  WriteFile(dir / "t.aiof", bytes);
  Restore damaged;
  damaged.archive = dir / "t.aiof";
  damaged.folder = dir / "damaged";
  const Outcome outcome = kolvex::RunRestore(damaged);
  EXPECT_EQ(outcome.kind, Outcome::Damaged);
  EXPECT_EQ(PhraseOf(outcome.fault),
            "Архив «" + dir / "t.aiof" +
                "» повреждён: его содержимое отличается от записанного при упаковке в «" +
                dir / "t.aiof.sha256" +
                "». Все записи восстановлены, но данные в них могут быть неверны.");
  EXPECT_TRUE(Exists(dir / "damaged/tree/sub/49"));

  WriteFile(dir / "t.aiof.sha256", "not a checksum\n");
  Restore refused;
  refused.archive = dir / "t.aiof";
  refused.folder = dir / "refused";
  EXPECT_EQ(kolvex::RunRestore(refused).kind, Outcome::Refused);
  EXPECT_FALSE(Exists(dir / "refused"));
}
