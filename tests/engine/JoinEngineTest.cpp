/*
 * Checks the engine that joins split parts into one file, and the helpers that work out sibling
 * names, output names and header digits. The copy tests write parts into a temporary folder, look
 * at them so that their files are held open, and hand those looks to JoinParts with the tag the
 * set should carry, an output path and a gauge. The gauge records what the copy reports and can
 * act between blocks, so a test can stop the copy or alter a part midway. A part that does not
 * belong comes back as an outcome, while trouble with a file is thrown as FileError. The name
 * tests run no copy and check paths and header bytes directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "splitset/JoinEngine.h"
#include "splitset/Messages.h"
#include "support/PartFiles.h"
#include "testkit/TempDir.h"

using kolvex::BlockSize;
using kolvex::JoinOutcome;
using kolvex::PartHeaderSize;

namespace {

// The two tags differ in the last of their five bytes alone, so a comparison that skipped any tail
// of the tag would let a foreign part through.
const kolvex::SetTag kTag = {1, 2, 3, 4, 5};
const kolvex::SetTag kOtherTag = {1, 2, 3, 4, 6};

// Keeps each total it is given but just the latest progress, which starts at -1 so that a reported
// 0 can be told from no report. StopRequested counts the look and then runs onLook, so a test can
// both change files at that moment and decide whether the copy goes on.
class RecordingGauge : public kolvex::Gauge {
 public:
  std::vector<std::int64_t> totals;
  std::int64_t progress = -1;
  int looks = 0;
  std::function<bool()> onLook = [] { return false; };

  void SetTotal(std::int64_t total) override { totals.push_back(total); }
  void SetDone(std::int64_t value) override { progress = value; }
  bool StopRequested() override {
    ++looks;
    return onLook();
  }
};

// The parts as the join's judging leaves them: looked at, held open.
std::vector<kolvex::PartLook> Looks(const std::vector<std::string>& paths) {
  std::vector<kolvex::PartLook> looks;
  for (const std::string& path : paths) looks.push_back(kolvex::LookAtPart(path));
  return looks;
}

// Each join made through here expects kTag, so a part written with another tag counts as foreign.
// Taking looks rather than paths leaves the caller room to change the files between the look and
// the copy.
JoinOutcome Join(std::vector<kolvex::PartLook> parts, const std::string& output,
                 kolvex::Gauge& gauge) {
  kolvex::CopyBuffer buffer;
  return kolvex::JoinParts(parts, kTag, output, gauge, buffer);
}

// Looks at the parts immediately before joining them, for tests that need nothing to happen in
// between.
JoinOutcome Join(const std::vector<std::string>& parts, const std::string& output,
                 kolvex::Gauge& gauge) {
  return Join(Looks(parts), output, gauge);
}

// Copies the sizes to the front of the plan's own array, which has to be large enough for them.
// This allows parts without data, as in {0, 100, 0}.
kolvex::SplitPlan Plan(std::vector<std::int64_t> sizes) {
  kolvex::SplitPlan plan;
  plan.count = static_cast<std::uint8_t>(sizes.size());
  std::copy(sizes.begin(), sizes.end(), plan.sizes.begin());
  return plan;
}

}  // namespace

// A round trip: the set is split from a real file, joined again and compared with the source, for
// part counts from two to seven.
TEST(JoinParts, GivesBackTheSplitSourceByteForByte) {
  struct Case {
    const char* what;
    std::int64_t size;
    kolvex::SplitPlan plan;
  };
  // The sizes are picked for their edges. 1000 over 3 leaves 1 byte, 10001 over 6 leaves 5 and 100
  // over 7 leaves 2, while 5000 over 4 divides evenly into 1250. The larger cut gives parts of 2 *
  // BlockSize + 1 and BlockSize + 8 bytes, so neither ends on a block boundary.
  const Case cases[] = {
      {"two unequal parts", 1000, kolvex::MakeCutPlan(1000, 1)},
      {"two parts, the first larger than a block", 3 * BlockSize + 9,
       kolvex::MakeCutPlan(3 * BlockSize + 9, 2 * BlockSize + 1)},
      {"three equal", 1000, kolvex::MakeEqualPlan(1000, 3)},
      {"four equal", 5000, kolvex::MakeEqualPlan(5000, 4)},
      {"five equal, parts of many blocks", 150 * BlockSize + 3,
       kolvex::MakeEqualPlan(150 * BlockSize + 3, 5)},
      {"six equal", 10001, kolvex::MakeEqualPlan(10001, 6)},
      {"seven equal from the smallest source", 100, kolvex::MakeEqualPlan(100, 7)},
      {"parts that hold nothing but their header", 100, Plan({0, 100, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string source = PatternBytes(c.size, 7);
    WriteFile(dir / "film.avi", source);
    std::vector<std::string> parts = WriteSplitSet(dir / "film.avi", dir / "film", c.plan);
    kolvex::File sample = kolvex::File::OpenRead(dir / "film.avi");
    // The tag has to be sampled from the source, as it must match the one in the parts' headers;
    // with any other the join would end at the first part.
    kolvex::SetTag tag = kolvex::SampleSetTag(sample, c.size);

    RecordingGauge gauge;
    kolvex::CopyBuffer buffer;
    std::vector<kolvex::PartLook> looks = Looks(parts);
    EXPECT_EQ(kolvex::JoinParts(looks, tag, dir / "joined", gauge, buffer), JoinOutcome::Joined);
    EXPECT_EQ(ReadFile(dir / "joined"), source);
    // The gauge is scaled for each part file as a whole, header included.
    std::vector<std::int64_t> expected;
    // For {0, 100, 0} this expects PartHeaderSize, PartHeaderSize + 100 and PartHeaderSize: a part
    // without data still gets its own total.
    for (int k = 0; k < c.plan.count; ++k) expected.push_back(c.plan.sizes[k] + PartHeaderSize);
    EXPECT_EQ(gauge.totals, expected);
    // The last progress reported is 0, so the gauge is left at its start and not at full.
    EXPECT_EQ(gauge.progress, 0);
  }
}

// The place of the odd part decides what remains. At the first part the output has already been
// created and stays behind empty; at a later part the output is removed, along with what the sound
// parts before it had put there.
TEST(JoinParts, AForeignOrHeaderlessPartEndsTheJoin) {
  // Three parts; `odd` is the one that does not belong, the last the judging
  // looked at.
  struct Case {
    const char* what;
    int odd;
    std::string oddBytes;
    JoinOutcome outcome;
  };
  // Has a complete header and data after it, so it is the tag and not a lack of bytes that gives
  // it away.
  const std::string foreign =
      HeaderBytes(kolvex::BuildPartHeader(kOtherTag, {}, 3, 1)) + PatternBytes(50);
  const Case cases[] = {
      {"first part foreign", 0, foreign, JoinOutcome::ForeignFirstPart},
      {"first part shorter than a header", 0,
       HeaderBytes(kolvex::BuildPartHeader(kTag, {}, 3, 1)).substr(0, 13),
       JoinOutcome::ForeignFirstPart},
      {"first part empty", 0, "", JoinOutcome::ForeignFirstPart},
      {"second part foreign", 1, foreign, JoinOutcome::ForeignPart},
      {"second part shorter than a header", 1, "abc", JoinOutcome::ForeignPart},
      {"last part foreign", 2, foreign, JoinOutcome::ForeignPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> parts;
    // Here k counts from 1 and `odd` from 0. With odd = 1 the loop writes a sound p1 of two blocks
    // and then p2 with the odd bytes; no p3 is made, although the headers speak of three parts.
    for (int k = 1; k <= c.odd + 1; ++k) {
      parts.push_back(dir / ("p" + std::to_string(k)));
      if (k - 1 < c.odd)
        WritePart(parts.back(), kTag, "a.txt", 3, k, PatternBytes(BlockSize * 2, k));
      if (k - 1 == c.odd) WriteFile(parts.back(), c.oddBytes);
    }
    RecordingGauge gauge;
    EXPECT_EQ(Join(parts, dir / "out.txt", gauge), c.outcome);
    if (c.outcome == JoinOutcome::ForeignFirstPart) {
      ASSERT_TRUE(Exists(dir / "out.txt"));
      EXPECT_EQ(ReadFile(dir / "out.txt"), "");
    } else {
      EXPECT_FALSE(Exists(dir / "out.txt"));
    }
  }
}

// A stop is no error: the output stays, holding a true beginning of the data.
TEST(JoinParts, AStopKeepsWholeBlocksAndReadsNoFurtherPart) {
  TempDir dir;
  // A hundred blocks put the first look well inside part 1. The 5 bytes over make the whole part
  // no multiple of BlockSize, so a length that is one shows the copy ended between blocks.
  std::string data = PatternBytes(100 * BlockSize + 5);
  WritePart(dir / "p1", kTag, "a.txt", 2, 1, data);
  WritePart(dir / "p2", kTag, "a.txt", 2, 2, PatternBytes(500, 2));
  std::vector<std::string> parts = {dir / "p1", dir / "p2"};
  RecordingGauge gauge;
  gauge.onLook = [] { return true; };
  EXPECT_EQ(Join(parts, dir / "out", gauge), JoinOutcome::Stopped);
  EXPECT_EQ(gauge.looks, 1);
  std::string written = ReadFile(dir / "out");
  EXPECT_GT(written.size(), 0u);
  EXPECT_LT(written.size(), data.size());
  EXPECT_EQ(written.size() % BlockSize, 0u);
  EXPECT_EQ(written, data.substr(0, written.size()));
  // A total is set for each part begun, so a single one means part 2 was not started.
  EXPECT_EQ(gauge.totals.size(), 1u);
}

// A taken output name is thrown as FileError, and the file's contents must come through unchanged.
TEST(JoinParts, NeverWritesOverAnExistingFile) {
  TempDir dir;
  WritePart(dir / "p1", kTag, "a.txt", 2, 1, PatternBytes(500));
  WriteFile(dir / "out", "the user's own file");
  RecordingGauge gauge;
  EXPECT_THROW(Join({dir / "p1"}, dir / "out", gauge), kolvex::FileError);
  EXPECT_EQ(ReadFile(dir / "out"), "the user's own file");
}

// The parts are judged, then joined through the files the judging opened: a
// part whose size changed since then is no part of the judged set, and the
// output, which would read as whole, is removed; a part replaced under its name
// is never read.
TEST(JoinParts, APartChangedSinceItWasJudgedEndsTheJoinAndTheOutputIsRemoved) {
  const std::int64_t size = 50 * BlockSize;
  struct Case {
    const char* what;
    // Run after the parts were looked at, or at every look between blocks.
    std::function<void(const TempDir&)> afterLook;
    std::function<void(const TempDir&)> whileCopied;
    std::string says;  // the first line of the error; empty: the join ends well
  };
  const auto p2 = [](const TempDir& dir) { return dir / "p2"; };
  // Sets an absolute size instead of adding to the present one, because whileCopied can run at
  // many looks; repeating it changes nothing more.
  const auto grow = [&](const TempDir& dir) {
    std::filesystem::resize_file(p2(dir), PartHeaderSize + size + 7);
  };
  const auto nothing = [](const TempDir&) {};
  // The size named in the message is that of the whole part file, header included.
  const std::string resized = " изменился во время работы: его размер уже не " +
                              std::to_string(PartHeaderSize + size) + " байт";
  const Case cases[] = {
      {"grown", grow, nothing, "Файл «p2»" + resized},
      {"grown while the part before it is copied", nothing, grow, "Файл «p2»" + resized},
      {"cut short",
       [&](const TempDir& dir) { std::filesystem::resize_file(p2(dir), PartHeaderSize + 9); },
       nothing, "Файл «p2» короче, чем ожидалось: он изменился во время работы"},
      {"replaced under its name",
       [&](const TempDir& dir) {
         // Moved away first: Windows replaces no file that is open.
         std::filesystem::rename(p2(dir), dir / "judged");
         // Differs from the judged part in both length and pattern, so reading it by name would
         // show up as an error or as wrong bytes in the output.
         WritePart(p2(dir), kTag, "a.txt", 2, 2, PatternBytes(size + 3, 9));
       },
       nothing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WritePart(dir / "p1", kTag, "a.txt", 2, 1, PatternBytes(size, 1));
    WritePart(p2(dir), kTag, "a.txt", 2, 2, PatternBytes(size, 2));
    std::vector<kolvex::PartLook> looks = Looks({dir / "p1", p2(dir)});
    c.afterLook(dir);
    RecordingGauge gauge;
    gauge.onLook = [&] {
      // One total means part 1 is still being copied, so part 2 changes after it was judged but
      // before its turn comes.
      if (gauge.totals.size() == 1) c.whileCopied(dir);
      return false;
    };
    std::string error;
    try {
      EXPECT_EQ(Join(std::move(looks), dir / "out", gauge), JoinOutcome::Joined);
    } catch (const kolvex::FileError& e) {
      error = e.what();
    }
    // No error is expected for the replaced part: the output must hold the bytes of the file that
    // was judged, now under another name.
    if (c.says.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(ReadFile(dir / "out"), PatternBytes(size, 1) + PatternBytes(size, 2));
      continue;
    }
    const std::string named = dir / "p2";
    std::string says = c.says;
    // The table cannot know the temporary folder, so its short "p2" is swapped for the full path
    // here. Each text that gets this far must contain "p2", or the replace would throw.
    says.replace(says.find("p2"), 2, named);
    EXPECT_EQ(error, says + "\n" + kolvex::UnfinishedJoinedFileText + ": «" + (dir / "out") + "»");
    EXPECT_FALSE(Exists(dir / "out"));
  }
}

// A part that is not there is thrown as FileError and not returned as a foreign part.
TEST(JoinParts, AMissingPartIsAnError) {
  TempDir dir;
  RecordingGauge gauge;
  EXPECT_THROW(Join({dir / "missing"}, dir / "out", gauge), kolvex::FileError);
}

// The last six characters go, whatever they are: "take21.ptz1" loses "1.ptz1" and leaves "take2".
// A name of exactly six, such as "x.ptz1", or of fewer, such as "ab", leaves an empty base.
TEST(JoinNames, OfferedNameDropsThePartDigitAndSuffix) {
  const std::pair<std::string, std::string> cases[] = {
      {"/f/report3.ptz1", "report"}, {"/f/take21.ptz1", "take2"},
      {"/f/отчёт2.ptz1", "отчёт"},   {"/f/a1.ptz1", "a"},
      {"/f/21.ptz1", "2"},           {"/f/1.ptz1", ""},
      {"/папка/x.ptz1", ""},         {"/f/ab", ""},
  };
  for (const auto& [path, base] : cases) EXPECT_EQ(kolvex::OfferedJoinName(path), base) << path;
}

// One character is overwritten and the five after it stay: in "take23.ptz1" the 3 becomes 7, and
// the 2 before it belongs to the base name.
TEST(JoinNames, SiblingsDifferInTheSixthCharacterFromTheEnd) {
  EXPECT_EQ(kolvex::SiblingPartPath("/f/report3.ptz1", 1), "/f/report1.ptz1");
  EXPECT_EQ(kolvex::SiblingPartPath("/f/take23.ptz1", 7), "/f/take27.ptz1");
  EXPECT_EQ(kolvex::SiblingPartPath("/папка/отчёт2.ptz1", 4), "/папка/отчёт4.ptz1");
  // Whatever stands there: a renamed part's siblings are simply not found.
  EXPECT_EQ(kolvex::SiblingPartPath("/f/report.ptz", 2), "/f/repo2t.ptz");
}

// Empty files are enough, since the search goes by names and not by contents. The list runs from
// part 1 whichever part is given and includes paths that were not found; `missing` holds the first
// of those, or is empty when all are there.
TEST(JoinNames, FindsSiblingsAndTheFirstThatIsNoFile) {
  TempDir dir;
  WriteFile(dir / "r1.ptz1", "");
  WriteFile(dir / "r3.ptz1", "");
  std::filesystem::create_directory(dir / "r4.ptz1");
  const std::vector<std::string> all = {dir / "r1.ptz1", dir / "r2.ptz1", dir / "r3.ptz1"};
  kolvex::SiblingParts found = kolvex::FindSiblingParts(dir / "r3.ptz1", 3);
  EXPECT_EQ(found.paths, all);
  EXPECT_EQ(found.missing, dir / "r2.ptz1");
  WriteFile(dir / "r2.ptz1", "");
  found = kolvex::FindSiblingParts(dir / "r2.ptz1", 3);
  EXPECT_EQ(found.paths, all);
  EXPECT_EQ(found.missing, "");
  // A folder is no part.
  EXPECT_EQ(kolvex::FindSiblingParts(dir / "r2.ptz1", 4).missing, dir / "r4.ptz1");
}

// Zero bytes are skipped wherever they stand, so 't', 0, 'x', 0, 0, 't', 0 still gives "txt". A
// field of zeros leaves the bare dot, a full field needs no ending zero, and bytes above 127 are
// read as Windows-1251, where E4 EE EA is "док".
TEST(JoinNames, OutputNameTakesTheStoredExtensionAfterADot) {
  struct Case {
    kolvex::ExtensionField field;
    std::string path;
  };
  const Case cases[] = {
      {{'t', 'x', 't', 0, 0, 0, 0}, "/g/report.txt"},
      {{'t', 0, 'x', 0, 0, 't', 0}, "/g/report.txt"},
      {{0, 0, 0, 0, 0, 0, 0}, "/g/report."},
      {{'m', 'p', 'e', 'g', '4', 'x', 'y'}, "/g/report.mpeg4xy"},
      {{0xE4, 0xEE, 0xEA, 0, 0, 0, 0}, "/g/report.док"},
  };
  for (const Case& c : cases) {
    kolvex::PartHeader header = kolvex::BuildPartHeader(kTag, c.field, 3, 1);
    EXPECT_EQ(kolvex::JoinedFilePath("/g/report", header), c.path);
  }
}

// The digits come from a file and may be anything. A count is accepted from 2 to 7, a part number
// from 1 to the count; other bytes give an empty result.
TEST(JoinNames, CountAndNumberDigitsAreCheckedBeforeUse) {
  auto header = [](char count, char number) {
    kolvex::PartHeader h = kolvex::BuildPartHeader(kTag, {}, 1, 1);
    // Both digits are written straight into a finished header, so that values no digit stands for
    // can be tried as well.
    h[kolvex::CountDigitOffset] = static_cast<std::uint8_t>(count);
    h[kolvex::NumberDigitOffset] = static_cast<std::uint8_t>(number);
    return h;
  };
  // No split writes a set of one part.
  for (char c : {'0', '1', '8', '9', 'x', '\0', '/', ':'}) {
    EXPECT_FALSE(kolvex::PartCountOf(header(c, '1'))) << c;
  }
  for (int n = 2; n <= 7; ++n) EXPECT_EQ(kolvex::PartCountOf(header('0' + n, '1')), n);
  EXPECT_EQ(kolvex::PartNumberOf(header('3', '3'), 3), 3);
  EXPECT_EQ(kolvex::PartNumberOf(header('3', '1'), 3), 1);
  // With a count of 3, '4' is the first digit past the end, though it would be a fine number in a
  // larger set.
  for (char n : {'0', '4', '8', 'a', '\0'}) {
    EXPECT_FALSE(kolvex::PartNumberOf(header('3', n), 3)) << n;
  }
}

// A file one byte short of a header gives an empty result, while a file that is not there throws,
// so a caller can tell the two apart.
TEST(JoinNames, ReadsAHeaderOnlyFromAFileThatHoldsOne) {
  TempDir dir;
  kolvex::PartHeader header = kolvex::BuildPartHeader(kTag, {'a', 0, 0, 0, 0, 0, 0}, 4, 2);
  WriteFile(dir / "whole", HeaderBytes(header));
  WriteFile(dir / "short", HeaderBytes(header).substr(0, 13));
  EXPECT_EQ(kolvex::ReadPartHeader(dir / "whole"), header);
  EXPECT_FALSE(kolvex::ReadPartHeader(dir / "short"));
  EXPECT_THROW(kolvex::ReadPartHeader(dir / "missing"), kolvex::FileError);
}
