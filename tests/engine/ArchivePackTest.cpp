#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/PackEngine.h"
#include "support/ArchiveRecords.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

using kolvex::BlockSize;
using kolvex::EntryKind;

namespace {

// A listing order fixed per folder, as a test needs it; folders it does not name list nothing.
kolvex::FolderLister FixedOrder(const std::string& root,
                                std::map<std::string, std::vector<std::string>> order) {
  return [root, order](const std::string& folder) {
    auto it = order.find(folder.substr(root.size() + 1));
    return it == order.end() ? std::vector<std::string>{} : it->second;
  };
}

std::vector<std::string> SortedListing(const std::string& folder) {
  std::vector<std::string> names = kolvex::ListFolder(folder);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> NamesOf(const kolvex::EntryList& list) {
  std::vector<std::string> names;
  for (const kolvex::PackEntry& entry : list.entries) names.push_back(entry.name);
  return names;
}

// Calls `action` at every look between blocks and stops at the look asked for.
class ScriptedGauge : public kolvex::Gauge {
 public:
  int stopAtLook = -1;
  std::function<void()> action = [] {};
  int looks = 0;
  void SetRange(std::int32_t) override {}
  void SetProgress(std::int32_t) override {}
  bool StopRequested() override {
    action();
    return ++looks == stopAtLook;
  }
};

bool Pack(const std::vector<std::string>& items, const std::string& archive, kolvex::Gauge& gauge,
          const kolvex::FolderLister& lister = SortedListing) {
  kolvex::EntryList list = kolvex::BuildEntryList(items, lister);
  EXPECT_EQ(list.refusal, "");
  kolvex::CopyBuffer buffer;
  return kolvex::WriteArchive(list.entries, archive, gauge, buffer);
}

const std::string kZero7(7, '\0');

}  // namespace

TEST(ArchivePack, FoldersAreListedFromTheMostRecentlyFoundOne) {
  TempDir dir;
  for (const char* folder : {"D", "D/S1", "D/S2", "D/S1/T"})
    std::filesystem::create_directory(dir / folder);
  for (const char* file : {"D/f1", "D/f2", "D/S1/g1", "D/S2/h1", "D/S1/T/t1"})
    WriteFile(dir / file, "");
  kolvex::EntryList list =
      kolvex::BuildEntryList({dir / "D"}, FixedOrder(dir.Path(), {{"D", {"f1", "S1", "f2", "S2"}},
                                                                  {"D/S1", {"g1", "T"}},
                                                                  {"D/S2", {"h1"}},
                                                                  {"D/S1/T", {"t1"}}}));
  EXPECT_EQ(NamesOf(list),
            (std::vector<std::string>{"D", "D\\f1", "D\\S1", "D\\f2", "D\\S2", "D\\S2\\h1",
                                      "D\\S1\\g1", "D\\S1\\T", "D\\S1\\T\\t1"}));
  ASSERT_EQ(list.entries.size(), 9u);
  EXPECT_TRUE(list.entries[0].dropped);
  EXPECT_FALSE(list.entries[2].dropped);
  EXPECT_EQ(list.entries[2].kind, EntryKind::Folder);
  EXPECT_EQ(list.entries[2].path, dir / "D/S1");
  EXPECT_EQ(list.entries[3].kind, EntryKind::File);
}

TEST(ArchivePack, WritesTheFourRecordExampleByteForByte) {
  TempDir dir;
  std::filesystem::create_directories(dir / "work/photos/raw");
  WriteFile(dir / "work/photos/a.jpg", "0123456789");
  WriteFile(dir / "work/photos/raw/b.cr2", "abcde");
  kolvex::SilentGauge gauge;
  EXPECT_FALSE(
      Pack({dir / "work/photos"}, dir / "backup.aiof", gauge,
           FixedOrder(dir / "work", {{"photos", {"a.jpg", "raw"}}, {"photos/raw", {"b.cr2"}}})));
  // A folder record carries the size of the file record written before it.
  const std::string expected = std::string(8, '\0') + "\x0D" + kZero7 + "photos" +  //
                               "\x0A" + kZero7 + "\x18" + kZero7 + "photos\\a.jpg0123456789" +
                               "\x0A" + kZero7 + "\x15" + kZero7 + "photos\\raw" +  //
                               "\x05" + kZero7 + "\x20" + kZero7 + "photos\\raw\\b.cr2abcde";
  ASSERT_EQ(expected.size(), 123u);
  EXPECT_EQ(ReadFile(dir / "backup.aiof"), expected);
}

TEST(ArchivePack, WritesTheOneFileExampleByteForByte) {
  TempDir dir;
  WriteFile(dir / "notes.txt", "abc");
  kolvex::SilentGauge gauge;
  EXPECT_FALSE(Pack({dir / "notes.txt"}, dir / "notes.aiof", gauge));
  EXPECT_EQ(ReadFile(dir / "notes.aiof"), "\x03" + kZero7 + "\x12" + kZero7 + "notes.txtabc");
}

TEST(ArchivePack, SmallFilesAroundALargeOneKeepTheirPlaceByteForByte) {
  TempDir dir;
  std::filesystem::create_directories(dir / "T");
  // More small files than the copy buffer holds, of sizes around one block,
  // with a file of more than one block among them.
  const std::int64_t sizes[] = {0, 1, BlockSize - 1, BlockSize, 7};
  std::string expected = FolderRecord("T");
  std::int64_t total = 0;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "f" + std::to_string(100 + i);  // sorts as it counts
    const std::int64_t size = i == 50 ? 3 * BlockSize + 5 : sizes[i % 5];
    const std::string data = PatternBytes(size, static_cast<unsigned>(i + 1));
    WriteFile(dir / ("T/" + name), data);
    expected += FileRecord("T\\" + name, data);
    total += size;
  }
  kolvex::EntryList list = kolvex::BuildEntryList({dir / "T"}, SortedListing);
  std::int64_t listed = 0;
  for (const kolvex::PackEntry& entry : list.entries) listed += entry.listedSize;
  EXPECT_EQ(listed, total);
  kolvex::SilentGauge gauge;
  EXPECT_FALSE(Pack({dir / "T"}, dir / "t.aiof", gauge));
  EXPECT_EQ(ReadFile(dir / "t.aiof"), expected);
}

TEST(ArchivePack, ItemsGoLastFirstEachNamedFromItsOwnFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "one");
  std::filesystem::create_directories(dir / "two/B");
  WriteFile(dir / "one/A.txt", "a");
  WriteFile(dir / "two/B/x", "x");
  WriteFile(dir / "C.txt", "c");
  kolvex::EntryList list = kolvex::BuildEntryList(
      {dir / "one/A.txt", dir / "two/B", dir / "gone", dir / "C.txt", dir / "C.txt"},
      SortedListing);
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"C.txt", "C.txt", "B", "B\\x", "A.txt"}));
}

TEST(ArchivePack, LinksAreFollowedOnceAndSpecialFilesLeftOut) {
  TempDir dir;
  std::filesystem::create_directories(dir / "L/sub");
  std::filesystem::create_directories(dir / "outside");
  WriteFile(dir / "L/f", "f");
  WriteFile(dir / "outside/o", "o");
  ASSERT_EQ(::mkfifo((dir / "L/p").c_str(), 0600), 0);
  std::filesystem::create_symlink(".", dir / "L/self");
  std::filesystem::create_symlink("..", dir / "L/sub/back");
  std::filesystem::create_symlink("f", dir / "L/tofile");
  std::filesystem::create_symlink("nowhere", dir / "L/gone");
  std::filesystem::create_symlink(dir / "outside", dir / "L/ext");
  kolvex::EntryList list = kolvex::BuildEntryList({dir / "L"}, SortedListing);
  // A folder met again through a link keeps its record but is not listed twice.
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"L", "L\\ext", "L\\f", "L\\self", "L\\sub",
                                                     "L\\tofile", "L\\sub\\back", "L\\ext\\o"}));
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  EXPECT_FALSE(kolvex::WriteArchive(list.entries, dir / "l.aiof", gauge, buffer));
  EXPECT_NE(ReadFile(dir / "l.aiof").find("L\\tofilef"), std::string::npos);
}

TEST(ArchivePack, NamesTheArchiveCannotCarryRefuseEverything) {
  TempDir dir;
  std::filesystem::create_directories(dir / "tree/deep");
  WriteFile(dir / "tree/deep/a\\b.txt", "");
  std::filesystem::create_directories(dir / "C:stuff");
  WriteFile(dir / "ok.txt", "");
  struct Case {
    std::string item;
    kolvex::FolderLister lister;
    std::string named;  // the path the refusal names
  };
  const Case cases[] = {
      {dir / "tree", SortedListing, dir / "tree/deep/a\\b.txt"},
      {dir / "C:stuff", SortedListing, dir / "C:stuff"},
      {"/", SortedListing, "/"},
      {dir / "tree",
       [](const std::string&) { return std::vector<std::string>{std::string(300, 'x')}; },
       dir / "tree/" + std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    kolvex::EntryList list = kolvex::BuildEntryList({c.item, dir / "ok.txt"}, c.lister);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_NE(list.refusal.find("«" + c.named + "»"), std::string::npos) << list.refusal;
  }
}

TEST(ArchivePack, ACtrlStopEndsTheArchiveInsideTheFileInHand) {
  TempDir dir;
  std::filesystem::create_directories(dir / "F");
  WriteFile(dir / "F/1small", "small");
  WriteFile(dir / "F/2big", PatternBytes(100 * BlockSize + 5));
  WriteFile(dir / "F/3after", "after");
  kolvex::SilentGauge silent;
  ASSERT_FALSE(Pack({dir / "F"}, dir / "whole.aiof", silent));
  ScriptedGauge gauge;
  gauge.stopAtLook = 1;
  EXPECT_TRUE(Pack({dir / "F"}, dir / "cut.aiof", gauge));
  const std::string whole = ReadFile(dir / "whole.aiof");
  const std::string cut = ReadFile(dir / "cut.aiof");
  const std::size_t bigData = whole.find("F\\2big") + 6;
  ASSERT_GT(cut.size(), bigData);
  EXPECT_EQ(cut, whole.substr(0, cut.size()));
  EXPECT_EQ((cut.size() - bigData) % BlockSize, 0u);
  EXPECT_LT(cut.size() - bigData, 100u * BlockSize);
}

TEST(ArchivePack, AFileThatShrinksOrAWriteThatFailsIsAnError) {
  TempDir dir;
  const std::string big = dir / "big";
  WriteFile(big, PatternBytes(100 * BlockSize));
  ScriptedGauge shrinking;
  shrinking.action = [&] { ::truncate(big.c_str(), BlockSize); };
  EXPECT_THROW(Pack({big}, dir / "a.aiof", shrinking), kolvex::FileError);

  WriteFile(big, PatternBytes(100 * BlockSize));
  FileSizeLimit limit(10 * BlockSize);
  kolvex::SilentGauge gauge;
  EXPECT_THROW(Pack({big}, dir / "b.aiof", gauge), kolvex::FileError);
}

TEST(ArchivePack, NeverWritesOverAnExistingFileAndStopsAtAVanishedOne) {
  TempDir dir;
  WriteFile(dir / "a", "a");
  WriteFile(dir / "b", "b");
  WriteFile(dir / "taken.aiof", "keep");
  kolvex::EntryList list = kolvex::BuildEntryList({dir / "b", dir / "a"});
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  EXPECT_THROW(kolvex::WriteArchive(list.entries, dir / "taken.aiof", gauge, buffer),
               kolvex::FileError);
  EXPECT_EQ(ReadFile(dir / "taken.aiof"), "keep");

  std::filesystem::remove(dir / "b");
  try {
    kolvex::WriteArchive(list.entries, dir / "new.aiof", gauge, buffer);
    ADD_FAILURE() << "a vanished file was not reported";
  } catch (const kolvex::FileError& error) {
    EXPECT_NE(std::string(error.what()).find(dir / "b"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(dir / "new.aiof"), FileRecord("a", "a"));
}

TEST(ArchivePack, TheSaveNameGetsTheExtensionOnlyWithoutADot) {
  EXPECT_EQ(kolvex::ArchivePathFor("/x/backup"), "/x/backup.aiof");
  EXPECT_EQ(kolvex::ArchivePathFor("/x/backup.zip"), "/x/backup.zip");
  EXPECT_EQ(kolvex::ArchivePathFor("/x.d/backup"), "/x.d/backup.aiof");
  EXPECT_EQ(kolvex::ArchivePathFor("/x/backup."), "/x/backup.");
}
