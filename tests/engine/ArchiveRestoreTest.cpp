/*
 * Builds archives as byte strings, restores them into a new temporary folder and compares the
 * resulting tree, outcome and fault text with what the records call for. Most tests go through the
 * Restore helpers, which write the bytes to in.aiof and run RestoreArchive into out, while the
 * reader tests walk the same kind of file with ArchiveReader and make nothing. Bad input shows up
 * in two ways: as an outcome that carries the record's number and offset, or as a thrown
 * FileError. The gauge passed in is the tests' way into a running restore, since its StopRequested
 * is called in the middle of a large copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/RestoreEngine.h"
#include "core/Text.h"
#include "support/ArchiveRecords.h"
#include "support/FaultPhrase.h"
#include "testkit/FileTree.h"
#ifndef _WIN32
#include "support/CaseFolding.h"
#include "support/KernelCopyFault.h"
#endif
#include "testkit/TempDir.h"

using kolvex::ArchiveDamage;
using kolvex::BlockSize;
using kolvex::RecordHeader;
using kolvex::RestoreOutcome;

namespace {

// A gauge that asks for a stop at the first look and at no later one, so a restore that took no
// notice of that one answer would run to its end and fail the test.
// ALinkPlantedWhileRestoringIsNeverFollowed derives from it and replaces the answer.
class StoppingGauge : public kolvex::Gauge {
 public:
  int looks = 0;
  void SetTotal(std::int64_t) override {}
  void SetDone(std::int64_t) override {}
  bool StopRequested() override { return ++looks == 1; }
};

// Restores `bytes` as an archive into dir/out, made fresh.
RestoreOutcome Restore(const TempDir& dir, const std::string& bytes, kolvex::Gauge& gauge) {
  WriteFile(dir / "in.aiof", bytes);
  // create_directory does not fail when the folder is already there, so each restore needs a
  // TempDir of its own; otherwise the files of an earlier restore would still be in out.
  std::filesystem::create_directory(dir / "out");
  kolvex::CopyBuffer buffer;
  return kolvex::RestoreArchive(dir / "in.aiof", dir / "out", gauge, buffer);
}

RestoreOutcome Restore(const TempDir& dir, const std::string& bytes) {
  kolvex::SilentGauge gauge;
  return Restore(dir, bytes, gauge);
}

// Each folder is recorded before what lies in it. The reader test below relies on the exact
// lengths of these names and contents for its offsets.
const std::string kPhotos = FolderRecord("photos") + FileRecord("photos\\a.jpg", "0123456789") +
                            FolderRecord("photos\\raw") + FileRecord("photos\\raw\\b.cr2", "abcde");

}  // namespace

TEST(ArchiveRestore, RecreatesTheRecordsBelowTheTargetFolder) {
  TempDir dir;
  RestoreOutcome outcome = Restore(dir, kPhotos);
  EXPECT_EQ(outcome.status, RestoreOutcome::Done);
  // In a Tree, "/" marks a folder and "=" comes before a file's contents, so an empty file ("=")
  // and a folder cannot be confused. Paths are relative and use "/", whatever separator the
  // archive had.
  EXPECT_EQ(TreeOf(dir / "out"), (Tree{{"photos", "/"},
                                       {"photos/a.jpg", "=0123456789"},
                                       {"photos/raw", "/"},
                                       {"photos/raw/b.cr2", "=abcde"}}));
}

TEST(ArchiveRestore, ManyRecordsAcrossFoldersNearAndFarComeBackWhole) {
  TempDir dir;
  // Folders are made first, then filled in an order that goes to a neighbour
  // of the same name, back up, across and down a branch deeper than the folders
  // a restore holds open. Sizes around one block put many records in each piece
  // of the archive read at once, and records across the edges of the pieces.
  std::vector<std::string> folders = {"a", "a\\x", "b", "b\\x", "a\\x\\x", "b\\y"};
  // The folder is listed before the name grows, so each parent comes before its child. The list
  // ends up with 46 folders: six named above, then "deep" at index 6 down to index 45, which has
  // 39 levels of "\x" below it.
  std::string deep = "deep";
  for (int level = 0; level < 40; ++level) {
    folders.push_back(deep);
    deep += "\\x";
  }
  // folders[20] and folders[21] lie 14 and 15 levels below "deep", a climb from the deepest folder
  // and then one step down. The deepest folder and "b\x" are visited twice, to return to a folder
  // after work elsewhere.
  const std::vector<std::string> visits = {"a\\x", "b\\x",         "a\\x\\x",   "b",
                                           "b\\y", folders.back(), folders[20], folders[21],
                                           "a",    folders.back(), "b\\x"};
  // Seven sizes against five files per visit, so each visit starts at another size: the first
  // takes indexes 0 to 4, the second 5, 6, 0, 1, 2.
  const std::int64_t sizes[] = {0, 1, 100, BlockSize - 1, BlockSize, BlockSize + 1, 7};
  const auto local = [](std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  };
  std::string bytes;
  Tree expected;
  for (const std::string& folder : folders) {
    bytes += FolderRecord(folder);
    expected[local(folder)] = "/";
  }
  // The number runs on through all visits, so a folder visited twice gets new names and no record
  // repeats. It also seeds the contents, which makes data written to the wrong file show up.
  int file = 0;
  for (const std::string& folder : visits) {
    for (int i = 0; i < 5; ++i, ++file) {
      const std::string name = folder + "\\f" + std::to_string(file);
      const std::string data = PatternBytes(sizes[file % 7], static_cast<unsigned>(file + 1));
      bytes += FileRecord(name, data);
      expected[local(name)] = "=" + data;
    }
  }
  // 3 << 17 is 393216 bytes, three pieces of 128 KiB. A smaller archive would not put records
  // across several piece edges, and the test would pass without trying them.
  ASSERT_GT(bytes.size(), 3u << 17);
  EXPECT_EQ(Restore(dir, bytes).status, RestoreOutcome::Done);
  EXPECT_EQ(TreeOf(dir / "out"), expected);
}

TEST(ArchiveRestore, OddButHarmlessRecordsRestore) {
  TempDir dir;
  // No records at all; an empty file; any DataSize in a folder record; a name
  // that is not ASCII; "/" as a separator, doubled too.
  const std::string bytes =
      FileRecord("empty", "") + RecordBytes(kolvex::FolderRecordHeader(4, -5), "\xD4\xEE\xF2\xEE") +
      FileRecord("\xD4\xEE\xF2\xEE/x", "x") + FileRecord("\xD4\xEE\xF2\xEE\\\\y", "y");
  EXPECT_EQ(Restore(dir, bytes).status, RestoreOutcome::Done);
  EXPECT_EQ(TreeOf(dir / "out"),
            (Tree{{"empty", "="}, {"Фото", "/"}, {"Фото/x", "=x"}, {"Фото/y", "=y"}}));

  // An archive of no bytes ends where a header could begin, so it is a complete archive with no
  // records and not a short header.
  TempDir empty;
  EXPECT_EQ(Restore(empty, "").status, RestoreOutcome::Done);
  EXPECT_TRUE(TreeOf(empty / "out").empty());
}

TEST(ArchiveRestore, ADamagedRecordStopsTheRestoreAndNothingIsMadeForIt) {
  // The sound part is 45 bytes: 16 + 4 for "keep", then 16 + 6 + 3 for "keep\a". So each tail
  // below starts record 3 at byte 45, which the shared expectations on number and offset rely on.
  const std::string good = FolderRecord("keep") + FileRecord("keep\\a", "aaa");
  const auto offset = static_cast<std::int64_t>(good.size());
  struct Case {
    const char* what;
    std::string tail;
    ArchiveDamage::Kind kind;
    std::int64_t value;
  };
  auto named = [](const std::string& name) { return FileRecord(name, "evil"); };
  // Each tail is made to fail for one reason. The cut file has 23 of its 24 bytes, while the name
  // of 12289 bytes is there in full, so its length is refused and not the archive's end. A
  // NameAndKind of -2, taken as unsigned and halved, is 2^63 - 1, the largest int64_t. The name
  // with a NUL is built with its length, 11, since a plain literal would end at the NUL and lose
  // the "x".
  const Case cases[] = {
      {"three stray bytes", "abc", ArchiveDamage::ShortHeader, 3},
      {"a file cut by a stopped pack", FileRecord("cut", "12345").substr(0, 23),
       ArchiveDamage::PastEnd, 0},
      {"a name past the end", RecordBytes(kolvex::FolderRecordHeader(50, 0), "short"),
       ArchiveDamage::PastEnd, 0},
      {"a name too long",
       RecordBytes(kolvex::FolderRecordHeader(12289, 0), std::string(12289, 'n')),
       ArchiveDamage::NameTooLong, 12289},
      {"a negative NameAndKind", RecordBytes(RecordHeader{0, -2}, "x"), ArchiveDamage::NameTooLong,
       std::numeric_limits<std::int64_t>::max()},
      {"a negative size", RecordBytes(kolvex::FileRecordHeader(1, -1), "x"),
       ArchiveDamage::NegativeSize, -1},
      {"an empty name", named(""), ArchiveDamage::RefusedName, 0},
      {"an absolute name", named("\\evil"), ArchiveDamage::RefusedName, 0},
      {"a slash name", named("/evil"), ArchiveDamage::RefusedName, 0},
      {"a drive", named("C:\\evil"), ArchiveDamage::RefusedName, 0},
      {"a parent", named("..\\evil"), ArchiveDamage::RefusedName, 0},
      {"a parent further in", named("keep\\..\\..\\evil"), ArchiveDamage::RefusedName, 0},
      {"a dot", named("keep\\.\\evil"), ArchiveDamage::RefusedName, 0},
      {"a NUL byte", named(std::string("keep\\evil\0x", 11)), ArchiveDamage::RefusedName, 0},
      {"a file restored before", named("keep\\a"), ArchiveDamage::RepeatedName, 0},
      {"the same file spelt otherwise", named("keep//a\\"), ArchiveDamage::RepeatedName, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    RestoreOutcome outcome = Restore(dir, good + c.tail);
    ASSERT_EQ(outcome.status, RestoreOutcome::Damaged);
    // The damage is optional and is read in the lines below, so the test must end here when it is
    // absent.
    ASSERT_TRUE(outcome.damage);
    EXPECT_EQ(outcome.damage->kind, c.kind);
    EXPECT_EQ(outcome.damage->number, 3);
    EXPECT_EQ(outcome.damage->offset, offset);
    EXPECT_EQ(outcome.damage->value, c.value);
    // What came before stays; nothing is made for the damaged record, inside or outside.
    EXPECT_EQ(TreeOf(dir / "out"), (Tree{{"keep", "/"}, {"keep/a", "=aaa"}}));
    EXPECT_EQ(TreeOf(dir.Path()).size(), 4u);  // in.aiof, out, out/keep, out/keep/a
    std::string message = PhraseOf(kolvex::DamageFault(dir / "in.aiof", *outcome.damage));
    EXPECT_NE(message.find("запись 3 (с байта " + std::to_string(offset) + ")"), std::string::npos)
        << message;
  }
}

TEST(ArchiveRestore, AFolderRecordedTwiceEndsWithAnErrorAtTheSecond) {
  TempDir dir;
  // Unlike a file's repeated name, which is reported as Damaged, a second record for a folder ends
  // in an exception. The folder, what was put in it before and nothing later remain: "d\b" is not
  // written.
  EXPECT_THROW(Restore(dir, FolderRecord("d") + FileRecord("d\\a", "a") + FolderRecord("d") +
                                FileRecord("d\\b", "b")),
               kolvex::FileError);
  EXPECT_EQ(TreeOf(dir / "out"), (Tree{{"d", "/"}, {"d/a", "=a"}}));
}

TEST(ArchiveRestore, TwoNamesTheFileSystemHoldsAsOneStopTheRestoreAtTheSecond) {
  const std::string good = FolderRecord("d") + FileRecord("d\\A.txt", "A");
  struct Case {
    const char* what;
    std::string record;
    std::string path;  // in the new folder
  };
  // Each path is spelt as the second record has it, because the message has to name that record
  // and not the entry already on the disk: "d/a.txt" is reported while the tree still shows
  // "d/A.txt".
  const Case cases[] = {
      {"a file", FileRecord("d\\a.txt", "a"), "d/a.txt"},
      {"a folder", FolderRecord("D"), "D"},
      {"a folder over a file", FolderRecord("d\\a.TXT"), "d/a.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Windows (and Wine) fold letter case themselves.
#ifndef _WIN32
    CaseFolding folding(dir.Path());
#endif
    // The record named "after" is sound in itself. It is there to show that the restore ends at
    // the folded name and does not skip it and go on.
    const RestoreOutcome outcome = Restore(dir, good + c.record + FileRecord("after", "x"));
    ASSERT_EQ(outcome.status, RestoreOutcome::NamesFolded);
    ASSERT_TRUE(outcome.folded);
    EXPECT_EQ(outcome.folded->number, 3);
    EXPECT_EQ(outcome.folded->offset, static_cast<std::int64_t>(good.size()));
    // What came before stays, and nothing after.
    EXPECT_EQ(TreeOf(dir / "out"), (Tree{{"d", "/"}, {"d/A.txt", "=A"}}));
    const std::string message =
        PhraseOf(kolvex::FoldedNamesFault(dir / "in.aiof", dir / "out", *outcome.folded));
    EXPECT_NE(message.find("«" + dir / "in.aiof" + "»"), std::string::npos) << message;
    EXPECT_NE(message.find("запись 3 (с байта " + std::to_string(good.size()) + "), «" +
                           dir / ("out/" + c.path) + "»"),
              std::string::npos)
        << message;
  }
  // A name an earlier record had is taken whatever the file system folds.
  for (const std::string& twice : {FolderRecord("d"), FileRecord("d", "")}) {
    TempDir dir;
#ifndef _WIN32
    // Declared after dir, so it is destroyed first, while the folder it was given still exists.
    // Folding is on here to show that an exact repeat still throws and is not reported as
    // NamesFolded.
    CaseFolding folding(dir.Path());
#endif
    EXPECT_THROW(Restore(dir, good + twice), kolvex::FileError);
  }
}

TEST(ArchiveRestore, AColonInANameIsRefusedWhereItWouldNameAStream) {
  TempDir dir;
  // The record "d\c" after the name with the colon tells the two systems apart: it is restored
  // where the colon is allowed and absent where the colon stops the restore.
  const RestoreOutcome outcome =
      Restore(dir, FolderRecord("d") + FileRecord("d\\a", "a") + FileRecord("d\\a:b", "b") +
                       FileRecord("d\\c", "c"));
#ifdef _WIN32
  // Written, "a:b" would be the stream b of the file a, which no listing shows.
  ASSERT_EQ(outcome.status, RestoreOutcome::Damaged);
  EXPECT_EQ(outcome.damage->kind, ArchiveDamage::RefusedName);
  EXPECT_EQ(outcome.damage->fault, kolvex::NameFault::Colon);
  EXPECT_EQ(outcome.damage->number, 3);
  EXPECT_EQ(TreeOf(dir / "out"), (Tree{{"d", "/"}, {"d/a", "=a"}}));
  const std::string message = PhraseOf(kolvex::DamageFault(dir / "in.aiof", *outcome.damage));
  EXPECT_NE(message.find("недопустимое имя «d\\a:b»: в имени есть двоеточие"), std::string::npos)
      << message;
#else
  // Elsewhere it is a name's own character, kept as archives move between systems.
  EXPECT_EQ(outcome.status, RestoreOutcome::Done);
  EXPECT_EQ(TreeOf(dir / "out"), (Tree{{"d", "/"}, {"d/a", "=a"}, {"d/a:b", "=b"}, {"d/c", "=c"}}));
#endif
}

TEST(ArchiveRestore, ALinkPlantedWhileRestoringIsNeverFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
  // Another process plants a link in the new folder while a large file is
  // copied; the records after it must not write through the link.
  const std::string big = FileRecord("d\\big", PatternBytes(3 * BlockSize));
  struct Case {
    const char* what;
    std::string link, archive;
  };
  const Case cases[] = {
      {"a file's own name", "out/d/f", FolderRecord("d") + big + FileRecord("d\\f", "evil")},
      {"a folder on the way", "out/e",
       FolderRecord("d") + FolderRecord("e") + big + FileRecord("e\\f", "evil")},
      {"the folder in hand", "out/d",
       FolderRecord("d") + FileRecord("d\\a", "a") + big + FileRecord("d\\f", "evil")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory(dir / "outside");
    // Writing through a planted link would turn this "keep" into "evil", so the contents of this
    // one file decide each case.
    WriteFile(dir / "outside/f", "keep");
    class Planting : public StoppingGauge {
     public:
      std::function<void()> plant;
      bool StopRequested() override {
        // The exchange empties plant before the call, so the link is planted at the first look
        // only. A second run would move the link itself aside and make another. The answer is
        // false so that the restore goes on to the record that meets the link.
        if (plant) std::exchange(plant, nullptr)();
        return false;
      }
    } gauge;
    gauge.plant = [&] {
      const std::string link = dir / c.link;
      // A folder already restored is moved aside to free its name for the link. In the first case
      // nothing has that name yet, and the link points to the file outside/f instead of the
      // folder, since the record to come is a file.
      if (Exists(link)) std::filesystem::rename(link, link + ".moved");
      std::filesystem::create_symlink(dir / (c.link == "out/d/f" ? "outside/f" : "outside"), link);
    };
    try {
      Restore(dir, c.archive, gauge);
    } catch (const kolvex::FileError&) {
      // Refused at the link, or written into the folder the restore made: both are safe.
    }
    EXPECT_EQ(TreeOf(dir / "outside"), (Tree{{"f", "=keep"}}));
  }
#endif
}

TEST(ArchiveRestore, CtrlStopsAfterTheFileInHand) {
  TempDir dir;
  // The 5 extra bytes keep a full copy from being a whole number of blocks. A remainder of 0 below
  // therefore shows that the copy was cut short, and cut at a block's edge.
  const std::string big = PatternBytes(100 * BlockSize + 5);
  StoppingGauge gauge;
  RestoreOutcome outcome = Restore(
      dir, FileRecord("small", "s") + FileRecord("big", big) + FileRecord("after", "a"), gauge);
  EXPECT_EQ(outcome.status, RestoreOutcome::Stopped);
  EXPECT_FALSE(Exists(dir / "out/after"));
  // The part of the file in hand that was copied stays on the disk and must be a true beginning of
  // the data; it is not removed when the restore stops.
  const std::string copied = ReadFile(dir / "out/big");
  EXPECT_EQ(copied.size() % BlockSize, 0u);
  EXPECT_GT(copied.size(), 0u);
  EXPECT_EQ(copied, big.substr(0, copied.size()));
  EXPECT_EQ(ReadFile(dir / "out/small"), "s");
}

TEST(ArchiveRestore, TheReaderWalksRecordsWithoutWriting) {
  TempDir dir;
  WriteFile(dir / "in.aiof", kPhotos + "xyz");
  kolvex::ArchiveReader reader(dir / "in.aiof");
  std::vector<std::string> seen;
  // Next returns false both at a clean end and at damage, so a caller has to look at Damage()
  // afterwards to tell them apart.
  while (reader.Next()) {
    const kolvex::ArchiveRecord& record = reader.Record();
    seen.push_back(std::to_string(record.offset) + (record.header.IsFolder() ? " d " : " f ") +
                   record.name);
  }
  // A record takes 16 bytes of header, then its name, then its data. So 0 + 16 + 6 = 22, 22 + 16 +
  // 12 + 10 = 60, 60 + 16 + 10 = 86, and 86 + 16 + 16 + 5 = 123, where the stray "xyz" begins.
  EXPECT_EQ(seen, (std::vector<std::string>{"0 d photos", "22 f photos\\a.jpg", "60 d photos\\raw",
                                            "86 f photos\\raw\\b.cr2"}));
  ASSERT_TRUE(reader.Damage());
  EXPECT_EQ(reader.Damage()->offset, 123);
  EXPECT_EQ(reader.Remaining(), 3);
  EXPECT_EQ(TreeOf(dir.Path()).size(), 1u);
}

TEST(ArchiveRestore, NamesOfEqualHashesAreToldApartByTheNamesThemselves) {
  TempDir dir;
  // Every name hashes alike, so only the names themselves can tell a repeat.
  const kolvex::NameHash same = [](std::string_view) -> std::uint64_t { return 7; };
  struct Case {
    std::string archive;
    std::int64_t records;  // handed out before the end or the damage
    bool repeated;
  };
  // In the first case "a" and "d\a" share a last part and a hash yet are different files, so all
  // four records come out. In the second, "d//a\" is "d\a" once its separators are evened out, so
  // the fourth record is the damage and three are handed out.
  const Case cases[] = {
      {FileRecord("a", "1") + FolderRecord("d") + FileRecord("d\\a", "2") + FileRecord("b", ""), 4,
       false},
      {FileRecord("a", "1") + FolderRecord("d") + FileRecord("d\\a", "2") +
           FileRecord("d//a\\", ""),
       3, true},
  };
  for (const Case& c : cases) {
    // Both cases use the same path. The reader of the case before is destroyed at the end of its
    // turn, so the archive is not open when it is overwritten.
    WriteFile(dir / "in.aiof", c.archive);
    kolvex::ArchiveReader reader(dir / "in.aiof", same);
    std::int64_t records = 0;
    while (reader.Next()) ++records;
    EXPECT_EQ(records, c.records);
    ASSERT_EQ(reader.Damage().has_value(), c.repeated);
    if (c.repeated) {
      EXPECT_EQ(reader.Damage()->kind, ArchiveDamage::RepeatedName);
    }
  }
}

#ifndef _WIN32
TEST(ArchiveRestore, NamesOfEqualHashesAreToldApartWithoutReadingTheArchiveAgain) {
  TempDir dir;
  const kolvex::NameHash same = [](std::string_view) -> std::uint64_t { return 7; };
  // Many of the reader's pieces (128 KiB) of files of a kilobyte.
  std::string archive;
  const std::string data(1000, 'x');
  constexpr int kFiles = 2000;
  for (int i = 0; i < kFiles; ++i) archive += FileRecord("f" + std::to_string(i), data);
  WriteFile(dir / "in.aiof", archive);
  kolvex::ArchiveReader reader(dir / "in.aiof", same);
  // Taken after the reader is made, so that reads done while opening the archive do not count
  // against the limit.
  const std::int64_t before = PreadCalls();
  int records = 0;
  while (reader.Next()) ++records;
  EXPECT_EQ(records, kFiles);
  EXPECT_FALSE(reader.Damage());
  // Each byte is read about once: a record cut by a piece's end comes again
  // at the start of the next.
  const auto pieces = static_cast<std::int64_t>(archive.size() / (128 * 1024));
  // The archive is 2040890 bytes, which gives 15 whole pieces and a limit of 32 reads. With one
  // hash for all names, going back to the archive to compare them would take at least a read for
  // nearly every one of the 2000 records.
  EXPECT_LE(PreadCalls() - before, 2 * pieces + 2);
}
#endif

TEST(ArchiveRestore, TheTargetFolderIsNamedAfterTheSaveName) {
  struct Case {
    std::string savePath, saveFolder, folder;
  };
  // Only a final ".aiof" or a final dot is dropped, so "data.old.aiof" keeps ".old". A save name
  // that is nothing but ".aiof" leaves an empty folder name, and the result ends in the separator.
  // At the root the save folder stays "/" and does not become empty.
  for (const Case& c :
       {Case{"/y/data.old.aiof", "/y", "/y/data.old"}, Case{"/y/copy2", "/y", "/y/copy2"},
        Case{"/y/copy3.", "/y", "/y/copy3"}, Case{"/y/.aiof", "/y", "/y/"},
        Case{"/backup.aiof", "/", "/backup"}, Case{"/.aiof", "/", "/"}}) {
    // Written with the system's own separator.
    const auto local = [](std::string path) {
      std::replace(path.begin(), path.end(), '/', kolvex::PathSeparator);
      return path;
    };
    SCOPED_TRACE(c.savePath);
    kolvex::RestoreTarget target = kolvex::RestoreTargetFor(local(c.savePath));
    EXPECT_EQ(target.saveFolder, local(c.saveFolder));
    EXPECT_EQ(target.folder, local(c.folder));
  }
}
