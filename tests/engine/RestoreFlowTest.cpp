/*
 * Runs the whole restore flow without a window. A scripted object answers its questions and logs
 * them in order, so each test can compare how the flow ended, what it asked on the way, and
 * whether the target folder exists afterwards. The first test walks through the ways out in the
 * order the flow reaches them. The second, left out on Windows, puts a simulated volume under the
 * target to test the limits on file size and free space.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/RestoreEngine.h"
#include "archive/RestoreFlow.h"
#include "core/Room.h"
#include "core/Text.h"
#include "support/ArchiveRecords.h"
#include "support/FaultPhrase.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/VolumeFault.h"
#endif

using kolvex::Outcome;

namespace {

// Answers the restore's questions from a script and notes what was asked.
class ScriptedRestore : public kolvex::RestoreQuestions {
 public:
  // Empty means the user closed the question without choosing, which the flow treats as a cancel.
  std::optional<std::string> archive;
  std::optional<std::string> folder;
  // Runs after the folder question is logged and before its answer is returned, so a case can
  // change the disk after the archive has been chosen.
  std::function<void()> whileChoosingFolder = [] {};
  std::vector<std::string> asked;

  std::optional<std::string> Archive() override {
    asked.push_back("archive");
    return archive;
  }
  std::optional<std::string> Folder(const std::string&) override {
    asked.push_back("folder");
    whileChoosingFolder();
    return folder;
  }
  // The flow asks for this gauge when it starts to copy, so "copy" in the log shows that the
  // earlier checks were passed.
  kolvex::Gauge& Copying(const std::string&) override {
    asked.push_back("copy");
    return gauge_;
  }

 private:
  // A member because Copying returns a reference, which has to stay valid while the flow copies.
  kolvex::SilentGauge gauge_;
};

}  // namespace

// Each way out in the order the flow meets them, without a window: what was
// asked before it, how it ends, and whether the new folder was made.
TEST(RestoreFlow, EndsAtTheFirstCheckThatFailsAndAsksNothingAfterIt) {
  const char sep = kolvex::PathSeparator;
  const std::vector<std::string> upToFolder = {"archive", "folder"};
  struct Case {
    const char* what;
    // Runs after the usual answers and a sound archive are in place, so a case states only what
    // differs.
    std::function<void(const TempDir&, ScriptedRestore&)> prepare;
    bool commandLine;
    Outcome::Kind kind;
    std::string text;  // held by the outcome's text
    std::vector<std::string> asked;
    // Whether "out" exists at the end, whoever made it: in the case of a folder of that name, the
    // test itself does.
    bool folderMade;
  };
  const Case cases[] = {
      {"no archive chosen",
       [](const TempDir&, ScriptedRestore& q) { q.archive.reset(); },
       false,
       Outcome::Cancelled,
       "",
       {"archive"},
       false},
      {"an archive that is not there, in the window",
       [](const TempDir& dir, ScriptedRestore& q) { q.archive = dir / "gone.aiof"; },
       false,
       Outcome::Cancelled,
       "",
       {"archive"},
       false},
      {"an archive that is not there, on the command line",
       [](const TempDir& dir, ScriptedRestore& q) { q.archive = dir / "gone.aiof"; },
       true,
       Outcome::Refused,
       "Нет такого файла: ",
       {"archive"},
       false},
      {"no folder chosen", [](const TempDir&, ScriptedRestore& q) { q.folder.reset(); }, false,
       Outcome::Cancelled, "", upToFolder, false},
      {"the archive moved while the folder was chosen",
       [](const TempDir& dir, ScriptedRestore& q) {
         // The archive was there when chosen, so this passes the first look and is caught by a
         // later one, after the folder question and before a folder is made.
         q.whileChoosingFolder = [&dir] { std::filesystem::remove(dir / "a.aiof"); };
       },
       false, Outcome::Cancelled, "", upToFolder, false},
      {"a folder of that name",
       [](const TempDir& dir, ScriptedRestore&) { std::filesystem::create_directory(dir / "out"); },
       true, Outcome::Refused, kolvex::FolderExistsText, upToFolder, true},
      {"a folder that cannot be made",
       [](const TempDir& dir, ScriptedRestore& q) { q.folder = dir / "no/out"; }, false,
       Outcome::Failed, std::string() + sep + "no" + sep + "out", upToFolder, false},
      {"a damaged archive",
       [](const TempDir& dir, ScriptedRestore&) {
         // One whole record, then five bytes that are too few for a record header. The damage is
         // met during the copy, so the folder already exists and remains.
         WriteFile(dir / "a.aiof", FileRecord("x.txt", "x") + "short");
       },
       false,
       Outcome::Damaged,
       kolvex::RestoreStoppedText,
       {"archive", "folder", "copy"},
       true},
      {"a sound archive",
       [](const TempDir&, ScriptedRestore&) {},
       false,
       Outcome::Done,
       "",
       {"archive", "folder", "copy"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "a.aiof", FileRecord("x.txt", "x"));
    ScriptedRestore questions;
    questions.archive = dir / "a.aiof";
    questions.folder = dir / "out";
    c.prepare(dir, questions);
    const Outcome outcome = kolvex::RunRestore(questions, {.refuseMissingArchive = c.commandLine});
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_NE(PhraseOf(outcome.fault).find(c.text), std::string::npos) << PhraseOf(outcome.fault);
    // Comparing the whole log also proves that nothing was asked after the failed check.
    EXPECT_EQ(questions.asked, c.asked);
    EXPECT_EQ(std::filesystem::is_directory(dir / "out"), c.folderMade);
    if (c.kind == Outcome::Done) {
      EXPECT_EQ(ReadFile(dir / "out/x.txt"), "x");
    }
  }
}

#ifndef _WIN32
// A restore whose largest file FAT cannot hold, or whose files the folder it
// makes its folder in has no room for, is refused before that folder is made.
// The room counts each file in whole units and a unit for every record, up to
// the first damaged record alone; a restore that just fits runs up to it.
TEST(RestoreFlow, FilesThatWouldNotFitAreRefusedBeforeTheFolderIsMade) {
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  // Describes the volume for the expected message; it has to match what the flow finds out about
  // the simulated one.
  const kolvex::Volume fatVolume{.largestFile = kolvex::FatLargestFile, .kind = "FAT"};
  // d, d\a of 5000 bytes (two units), d\b empty, then a record past the end.
  const std::string fits = FolderRecord("d") + FileRecord("d\\a", PatternBytes(5000)) +
                           FileRecord("d\\b", "") +
                           RecordBytes(kolvex::FileRecordHeader(3, 1024 * kGiB), "d\\c", "x");
  // With units of 4096, the 5000 bytes of d\a take two, the empty d\b takes none, and the three
  // sound records add one each: five units, 20480 bytes.
  constexpr std::int64_t kNeeded = 2 * 4096 + 3 * 4096;
  struct Case {
    const char* what;
    // The first case sets just the volume type and the second just the free space, so each refusal
    // has a single possible cause. The third sets both and passes.
    std::optional<long> magic;
    std::optional<std::int64_t> freeBytes;
    std::int64_t unit;
    Outcome::Kind kind;
    // A function, since the expected phrase contains the path of a temporary folder that does not
    // exist until the case runs.
    std::function<std::string(const TempDir&)> text;
  };
  const Case cases[] = {
      {"a file past FAT's limit", kFatMagic, std::nullopt, 1, Outcome::Refused,
       [&](const TempDir& dir) {
         return PhraseOf(kolvex::TooLargeFileFault(dir / "out/d/big", 5 * kGiB, fatVolume));
       }},
      {"a unit more than is free", std::nullopt, kNeeded - 4096, 4096, Outcome::Refused,
       [](const TempDir& dir) {
         // The phrase names the parent folder, because "out" has not been made when the room is
         // measured. Here 20480 bytes are needed and 16384 are free.
         return PhraseOf(kolvex::NoRoomFault(dir.Path(), kNeeded, kNeeded - 4096));
       }},
      {"just as much as is free, on FAT", kFatMagic, kNeeded, 4096, Outcome::Damaged,
       [](const TempDir&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // True for the case of the oversized file alone, the one with a volume type and no free space
    // set.
    if (c.magic && !c.freeBytes) {
      WriteFile(dir / "a.aiof",
                FolderRecord("d") + RecordBytes(kolvex::FileRecordHeader(5, 5 * kGiB), "d\\big"));
      // The length is a 16-byte header and 1 byte of name for the folder, 16 and 5 for the file,
      // then 5 GiB of data. Stretching the file supplies that data without writing it; without it
      // the record would run past the end and count as damaged, not as too large.
      std::filesystem::resize_file(dir / "a.aiof", 16 + 1 + 16 + 5 + 5 * kGiB);
    } else {
      WriteFile(dir / "a.aiof", fits);
    }
    // Made after the archive is written and kept until the end of the pass, so it is in force
    // while the restore runs.
    VolumeFault fault({dir.Path(), c.magic, c.freeBytes, c.unit});
    ScriptedRestore questions;
    questions.archive = dir / "a.aiof";
    questions.folder = dir / "out";
    const Outcome outcome = kolvex::RunRestore(questions);
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == Outcome::Refused) {
      EXPECT_EQ(PhraseOf(outcome.fault), c.text(dir));
    }
    EXPECT_EQ(std::filesystem::is_directory(dir / "out"), c.kind != Outcome::Refused);
    // What came before the damaged record has been restored in full and is kept.
    if (c.kind == Outcome::Damaged) {
      EXPECT_EQ(ReadFile(dir / "out/d/a"), PatternBytes(5000));
    }
  }
}
#endif
