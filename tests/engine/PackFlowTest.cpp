#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/PackFlow.h"
#include "core/Room.h"
#include "support/ArchiveRecords.h"
#include "support/FaultPhrase.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/VolumeFault.h"
#endif

using kolvex::Outcome;

namespace {

// Answers the pack's questions from a script and notes what was asked.
class ScriptedPack : public kolvex::PackQuestions {
 public:
  std::vector<std::string> items;
  std::optional<std::string> archive;
  std::vector<std::string> asked;

  std::vector<std::string> Items() override {
    asked.push_back("items");
    return items;
  }
  std::optional<std::string> Archive() override {
    asked.push_back("archive");
    return archive;
  }
  kolvex::Gauge& Copying(const kolvex::EntryList&) override {
    asked.push_back("copy");
    return gauge_;
  }

 private:
  kolvex::SilentGauge gauge_;
};

}  // namespace

// Each way out in the order the flow meets them, without a window: what was
// asked before it, how it ends, and whether an archive was written.
#ifdef _WIN32
const std::string kUncarried = "a😀b";  // a "\" cannot be in a name there
#else
const std::string kUncarried = "a\\b";
#endif

TEST(PackFlow, EndsAtTheFirstCheckThatFailsAndAsksNothingAfterIt) {
  using Asked = std::vector<std::string>;
  const Asked upToArchive = {"items", "archive"};
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedPack&)> prepare;
    bool namesArchive;  // the fault names the archive's path
    Outcome::Kind kind;
    std::string text;  // held by the fault's phrase
    Asked asked;
    bool written;
  };
  const Case cases[] = {
      {"no items",
       [](const TempDir&, ScriptedPack& q) { q.items.clear(); },
       false,
       Outcome::Refused,
       kolvex::NoItemsText,
       {"items"},
       false},
      {"no name", [](const TempDir&, ScriptedPack& q) { q.archive = ""; }, false, Outcome::Refused,
       kolvex::NoArchiveNameText, upToArchive, false},
      {"no archive chosen", [](const TempDir&, ScriptedPack& q) { q.archive.reset(); }, false,
       Outcome::Cancelled, "", upToArchive, false},
      {"a name taken by a folder",
       [](const TempDir& dir, ScriptedPack&) { std::filesystem::create_directory(dir / "a.aiof"); },
       true, Outcome::Refused, kolvex::ArchiveExistsText, upToArchive, false},
      {"a name taken by a file",
       [](const TempDir& dir, ScriptedPack&) { WriteFile(dir / "a.aiof", "keep"); }, true,
       Outcome::Refused, kolvex::ArchiveExistsText, upToArchive, false},
      {"a name the archive cannot carry",
       [](const TempDir& dir, ScriptedPack& q) {
         WriteFile(dir / kUncarried, "");
         q.items = {dir / kUncarried};
       },
       false, Outcome::Refused, kUncarried, upToArchive, false},
      {"sound items",
       [](const TempDir&, ScriptedPack&) {},
       false,
       Outcome::Done,
       "",
       {"items", "archive", "copy"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    ScriptedPack questions;
    questions.items = {dir / "x.txt"};
    questions.archive = dir / "a.aiof";
    c.prepare(dir, questions);
    const Outcome outcome = kolvex::RunPack(questions);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_NE(PhraseOf(outcome.fault).find(c.text), std::string::npos) << PhraseOf(outcome.fault);
    if (c.namesArchive) {
      EXPECT_EQ(outcome.fault.path, dir / "a.aiof");
    }
    EXPECT_EQ(questions.asked, c.asked);
    if (c.written) {
      EXPECT_EQ(ReadFile(dir / "a.aiof"), FileRecord("x.txt", "x"));
    } else {
      EXPECT_FALSE(std::filesystem::is_regular_file(dir / "a.aiof") &&
                   ReadFile(dir / "a.aiof") != "keep");
    }
  }
}

#ifndef _WIN32
// The room check counts every file of a tree of many folders, whether the
// lister looked at a folder's files itself or handed them to the thread beside it.
TEST(PackFlow, TheRoomCheckCountsEveryFileOfAWideTree) {
  TempDir dir;
  for (int f = 0; f < 100; ++f) {
    const std::string folder = dir / ("wide/d" + std::to_string(f));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 3; ++i) WriteFile(folder + "/f" + std::to_string(i), PatternBytes(f + i));
  }
  TempDir whole;
  ScriptedPack first;
  first.items = {dir / "wide"};
  first.archive = whole / "a.aiof";
  ASSERT_EQ(kolvex::RunPack(first).kind, Outcome::Done);
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(whole / "a.aiof"));
  TempDir out;
  VolumeFault fault({out.Path(), std::nullopt, size - 1, 1});
  ScriptedPack questions;
  questions.items = {dir / "wide"};
  questions.archive = out / "a.aiof";
  const Outcome outcome = kolvex::RunPack(questions);
  EXPECT_EQ(outcome.kind, Outcome::Refused);
  EXPECT_EQ(PhraseOf(outcome.fault), PhraseOf(kolvex::NoRoomFault(out.Path(), size, size - 1)));
}

// An archive larger than FAT holds, or than its folder has room for, is refused
// after the listing, before it exists; one that just fits is written. Its size
// counts every record's head, its whole name and a file's data.
TEST(PackFlow, AnArchiveThatWouldNotFitIsRefusedBeforeItExists) {
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  // tree 16+4, tree\a 16+6+300, tree\sub 16+8, tree\sub\b 16+10, tree\sub\c 16+10+1234.
  constexpr std::int64_t kTreeArchive = 1652;
  const kolvex::Volume fatVolume{.largestFile = kolvex::FatLargestFile, .kind = "FAT"};
  struct Case {
    const char* what;
    const char* item;
    std::optional<long> magic;
    std::optional<std::int64_t> freeBytes;
    Outcome::Kind kind;
    std::function<std::string(const TempDir&)> text;
  };
  const Case cases[] = {
      {"past FAT's limit", "big.bin", kFatMagic, std::nullopt, Outcome::Refused,
       [&](const TempDir& out) {
         return PhraseOf(kolvex::TooLargeFileFault(out / "a.aiof", 4 * kGiB + 16 + 7, fatVolume));
       }},
      {"a byte more than is free", "tree", std::nullopt, kTreeArchive - 1, Outcome::Refused,
       [](const TempDir& out) {
         return PhraseOf(kolvex::NoRoomFault(out.Path(), kTreeArchive, kTreeArchive - 1));
       }},
      {"just as much as is free, on FAT", "tree", kFatMagic, kTreeArchive, Outcome::Done,
       [](const TempDir&) { return std::string(); }},
  };
  TempDir dir;
  WriteFile(dir / "big.bin", "");
  std::filesystem::resize_file(dir / "big.bin", 4 * kGiB);
  std::filesystem::create_directories(dir / "tree/sub");
  WriteFile(dir / "tree/a", PatternBytes(300));
  WriteFile(dir / "tree/sub/b", "");
  WriteFile(dir / "tree/sub/c", PatternBytes(1234));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir out;
    VolumeFault fault({out.Path(), c.magic, c.freeBytes, 1});
    ScriptedPack questions;
    questions.items = {dir / c.item};
    questions.archive = out / "a.aiof";
    const Outcome outcome = kolvex::RunPack(questions);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(PhraseOf(outcome.fault), c.text(out));
    EXPECT_EQ(Exists(out / "a.aiof"), c.kind == Outcome::Done);
    if (c.kind == Outcome::Done) {
      EXPECT_EQ(std::filesystem::file_size(out / "a.aiof"), std::uintmax_t{kTreeArchive});
    }
  }
}
#endif
