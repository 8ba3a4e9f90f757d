#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/PackEngine.h"
#include "archive/PackRefusals.h"
#include "archive/RestoreEngine.h"
#include "core/Cp1251.h"
#include "support/ArchiveRecords.h"
#include "support/FaultPhrase.h"
#include "testkit/FileTree.h"
#include "testkit/TempDir.h"
#ifdef _WIN32
#include <windows.h>

#include "core/Text.h"
#include "core/WindowsText.h"
#else
#include "support/FileSizeLimit.h"
#include "support/ObeyPermissions.h"
#include "support/WriteFault.h"
#endif

using kolvex::BlockSize;
using kolvex::EntryKind;

namespace {

// A listing order fixed per folder, as a test needs it; folders it does not name list nothing.
kolvex::FolderLister FixedOrder(const std::string& root,
                                std::map<std::string, std::vector<std::string>> order) {
  return [root, order](const kolvex::Folder&, const std::string& folder) {
    kolvex::FolderListing listing;
    std::string key = folder.substr(root.size() + 1);
    std::replace(key.begin(), key.end(), '\\', '/');
    auto it = order.find(key);
    if (it != order.end()) {
      for (const std::string& name : it->second) listing.names.push_back({name});
    }
    return listing;
  };
}

kolvex::FolderListing SortedListing(const kolvex::Folder& open, const std::string& folder) {
  kolvex::FolderListing listing = kolvex::ListFolder(open, folder);
  std::sort(listing.names.begin(), listing.names.end());
  return listing;
}

std::vector<std::string> NamesOf(const kolvex::EntryList& list) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.entries.size(); ++i) names.push_back(list.Name(i));
  return names;
}

// Calls `action` at every look between blocks and stops at the look asked for.
class ScriptedGauge : public kolvex::Gauge {
 public:
  int stopAtLook = -1;
  std::function<void()> action = [] {};
  int looks = 0;
  void SetTotal(std::int64_t) override {}
  void SetDone(std::int64_t) override {}
  bool StopRequested() override {
    action();
    return ++looks == stopAtLook;
  }
};

kolvex::PackResult Pack(const std::vector<std::string>& items, const std::string& archive,
                        kolvex::Gauge& gauge, const kolvex::FolderLister& lister = SortedListing) {
  kolvex::EntryList list = kolvex::BuildEntryList(items, lister);
  EXPECT_EQ(list.refusal.what, kolvex::Fault::None) << PhraseOf(list.refusal);
  kolvex::CopyBuffer buffer;
  return kolvex::WriteArchive(list, archive, gauge, buffer);
}

const std::string kZero7(7, '\0');

// Packs `list`, of the folder "T" in `dir`, and restores it: "T" comes back as
// it is now.
void ExpectRestoredAsPacked(const TempDir& dir, const kolvex::EntryList& list) {
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  ASSERT_FALSE(kolvex::WriteArchive(list, dir / "t.aiof", gauge, buffer).stopped);
  std::filesystem::create_directory(dir / "out");
  ASSERT_EQ(kolvex::RestoreArchive(dir / "t.aiof", dir / "out", gauge, buffer).status,
            kolvex::RestoreOutcome::Done);
  EXPECT_EQ(TreeOf(dir / "out/T"), TreeOf(dir / "T"));
}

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
  EXPECT_EQ(list.Path(2), dir / "D/S1");
  EXPECT_EQ(list.Path(8), dir / "D/S1/T/t1");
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
           FixedOrder(dir / "work", {{"photos", {"a.jpg", "raw"}}, {"photos/raw", {"b.cr2"}}}))
          .stopped);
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
  EXPECT_FALSE(Pack({dir / "notes.txt"}, dir / "notes.aiof", gauge).stopped);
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
  EXPECT_FALSE(Pack({dir / "T"}, dir / "t.aiof", gauge).stopped);
  EXPECT_EQ(ReadFile(dir / "t.aiof"), expected);
}

TEST(ArchivePack, FoldersOfOneNameAndADeepBranchComeBackWhole) {
  TempDir dir;
  // Folders of one name below different ones, and a branch deeper than the
  // folders a pack holds open, each with a file of its own; the files' sizes
  // left to be looked at as they are read.
  std::vector<std::string> folders = {"T/a", "T/a/x", "T/b", "T/b/x", "T/a/x/x"};
  std::string deep = "T/deep";
  for (int level = 0; level < 40; ++level) {
    folders.push_back(deep);
    deep += "/x";
  }
  for (const std::string& folder : folders) {
    std::filesystem::create_directories(dir / folder);
    WriteFile(dir / (folder + "/f"), "in " + folder);
  }
  ExpectRestoredAsPacked(
      dir, kolvex::BuildEntryList({dir / "T"}, SortedListing, kolvex::ListedSizes::Skipped));
}

TEST(ArchivePack, ItemsGoLastFirstEachNamedFromItsOwnFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "one");
  std::filesystem::create_directories(dir / "two/B");
  WriteFile(dir / "one/A.txt", "a");
  WriteFile(dir / "two/B/x", "x");
  WriteFile(dir / "C.txt", "c");
  kolvex::EntryList list = kolvex::BuildEntryList(
      {dir / "one/A.txt", dir / "two/B", dir / "gone", dir / "C.txt"}, SortedListing);
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"C.txt", "B", "B\\x", "A.txt"}));
}

#ifdef _WIN32
namespace {

// Runs the host's program /bin/`command` (its name and words) in `folder`, as
// Wine starts a program, and waits until `path` is taken or free, as `taken`
// says: Wine's handle of a host program is no way to wait for it. False where
// there is no such program (Windows itself) or it did not come to that.
bool RunOnHost(const std::string& folder, const std::string& command, const std::string& path,
               bool taken) {
  const std::wstring program = kolvex::Utf16Of("Z:\\bin\\" + command.substr(0, command.find(' ')));
  std::wstring line = kolvex::Utf16Of(command);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        kolvex::Utf16Of(folder).c_str(), &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  for (int tries = 0; tries < 1000 && kolvex::PathTaken(path) != taken; ++tries) ::Sleep(10);
  return kolvex::PathTaken(path) == taken;
}

// A link `link` in `folder` to the folder `target` beside it, as Wine shows
// one: Wine makes no junction or link of its own, but lists the host's link
// as a folder with a reparse point, as Windows lists a junction. Made by the
// host's ln; removed by its rm before the folder is, since a removal of the
// folder's tree through Windows' calls would take the link for a folder.
struct WineFolderLink {
  WineFolderLink(const std::string& folder, const std::string& target, const std::string& link)
      : path(folder + "\\" + link),
        made(RunOnHost(folder, "ln -s " + target + " " + link, path, true)) {}
  ~WineFolderLink() {
    if (made) RunOnHost(kolvex::FolderPartOf(path), "rm " + kolvex::FileNameOf(path), path, false);
  }
  WineFolderLink(const WineFolderLink&) = delete;
  WineFolderLink& operator=(const WineFolderLink&) = delete;

  const std::string path;
  const bool made;
};

}  // namespace
#endif

TEST(ArchivePack, ALinkToASiblingFolderPacksItsContentsUnderBothNames) {
  TempDir dir;
  std::filesystem::create_directories(dir / "T/A");
  WriteFile(dir / "T/A/f.txt", "f");
#ifdef _WIN32
  const WineFolderLink link(dir / "T", "A", "B");
  if (!link.made) GTEST_SKIP() << "no host's ln: not under Wine";
#else
  std::filesystem::create_symlink("A", dir / "T/B");
#endif
  // The folder met first by its own name, and by the link.
  const kolvex::FolderLister listers[] = {
      SortedListing,
      FixedOrder(dir.Path(), {{"T", {"B", "A"}}, {"T/A", {"f.txt"}}, {"T/B", {"f.txt"}}})};
  for (const kolvex::FolderLister& lister : listers) {
    TempDir out;
    kolvex::SilentGauge gauge;
    ASSERT_FALSE(Pack({dir / "T"}, out / "t.aiof", gauge, lister).stopped);
    kolvex::MakeFolder(out / "back");
    kolvex::CopyBuffer buffer;
    ASSERT_EQ(kolvex::RestoreArchive(out / "t.aiof", out / "back", gauge, buffer).status,
              kolvex::RestoreOutcome::Done);
    EXPECT_EQ(
        TreeOf(out / "back"),
        (Tree{{"T", "/"}, {"T/A", "/"}, {"T/A/f.txt", "=f"}, {"T/B", "/"}, {"T/B/f.txt", "=f"}}));
  }
}

TEST(ArchivePack, LinksAreFollowedUnlessTheyLeadBackUpTheirOwnWayAndSpecialFilesLeftOut) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows, and it has no FIFOs";
#else
  TempDir dir;
  std::filesystem::create_directories(dir / "L/sub");
  std::filesystem::create_directories(dir / "L/A");
  std::filesystem::create_directories(dir / "outside");
  WriteFile(dir / "L/f", "f");
  WriteFile(dir / "L/A/a", "a");
  WriteFile(dir / "outside/o", "o");
  ASSERT_EQ(::mkfifo((dir / "L/p").c_str(), 0600), 0);
  std::filesystem::create_symlink(".", dir / "L/self");
  std::filesystem::create_symlink("..", dir / "L/sub/back");
  std::filesystem::create_symlink("../A", dir / "L/sub/up");
  std::filesystem::create_symlink("f", dir / "L/tofile");
  std::filesystem::create_symlink("nowhere", dir / "L/gone");
  std::filesystem::create_symlink(dir / "outside", dir / "L/ext");
  kolvex::EntryList list = kolvex::BuildEntryList({dir / "L"}, SortedListing);
  // A link back to a folder on its own way down keeps its record but is not
  // listed; a link to any other folder is, though that folder is listed too.
  EXPECT_EQ(NamesOf(list),
            (std::vector<std::string>{"L", "L\\A", "L\\ext", "L\\f", "L\\self", "L\\sub",
                                      "L\\tofile", "L\\sub\\back", "L\\sub\\up", "L\\sub\\up\\a",
                                      "L\\ext\\o", "L\\A\\a"}));
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  EXPECT_FALSE(kolvex::WriteArchive(list, dir / "l.aiof", gauge, buffer).stopped);
  EXPECT_NE(ReadFile(dir / "l.aiof").find("L\\tofilef"), std::string::npos);
#endif
}

TEST(ArchivePack, AFolderThatLinksReachByTooManyWaysRefuses) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
  // Each level links twice to the one below, doubling the ways to the bottom
  // folder: four levels list it 1 + 2 + 4 + 8 times, five levels 31 times.
  struct Case {
    int levels;
    bool refused;
  };
  for (const Case c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.levels);
    TempDir dir;
    std::filesystem::create_directories(dir / "T/L0");
    WriteFile(dir / "T/L0/f", "f");
    for (int level = 1; level < c.levels; ++level) {
      const std::string folder = dir / ("T/L" + std::to_string(level));
      std::filesystem::create_directory(folder);
      for (const char* link : {"/a", "/b"}) {
        std::filesystem::create_symlink("../L" + std::to_string(level - 1), folder + link);
      }
    }
    kolvex::EntryList list =
        kolvex::BuildEntryList({dir / "T"}, SortedListing, kolvex::ListedSizes::Skipped);
    if (c.refused) {
      EXPECT_TRUE(list.entries.empty());
      const std::string text = PhraseOf(list.refusal);
      EXPECT_NE(text.find("ссылки по более чем 16 разным путям, среди них «" + dir / "T/L"),
                std::string::npos)
          << text;
    } else {
      ASSERT_EQ(list.refusal.what, kolvex::Fault::None) << PhraseOf(list.refusal);
      const std::vector<std::string> names = NamesOf(list);
      EXPECT_EQ(std::count_if(names.begin(), names.end(),
                              [](const std::string& name) { return name.ends_with("\\f"); }),
                15);
    }
  }
#endif
}

// Builds the entry list and expects a refusal that holds every text in `says`.
void ExpectRefusal(const std::vector<std::string>& items, const kolvex::FolderLister& lister,
                   const std::vector<std::string>& says) {
  kolvex::EntryList list = kolvex::BuildEntryList(items, lister);
  EXPECT_TRUE(list.entries.empty());
  const std::string text = PhraseOf(list.refusal);
  ASSERT_NE(text, "");
  for (const std::string& part : says) {
    EXPECT_NE(text.find(part), std::string::npos) << text << "\nlacks " << part;
  }
}

TEST(ArchivePack, NamesThatWouldNotComeBackAsTheyWentInRefuseEverything) {
  TempDir dir;
  std::filesystem::create_directories(dir / "tree/deep");
  std::filesystem::create_directories(dir / "emoji");
  WriteFile(dir / "emoji/file😀.txt", "smile");
  WriteFile(dir / "emoji/file❤.txt", "heart");
  WriteFile(dir / "ok.txt", "");
  struct Case {
    std::string item;
    kolvex::FolderLister lister;
    std::vector<std::string> says;  // the path the refusal names, and what is wrong in it
  };
  std::vector<Case> cases = {
      {dir / "tree",
       [](const kolvex::Folder&, const std::string&) {
         return kolvex::FolderListing{{{std::string(300, 'x')}}};
       },
       {"«" + dir / "tree/" + std::string(300, 'x') + "»"}},
      {dir / "emoji", SortedListing, {"«" + dir / "emoji/file❤.txt" + "»", "«❤» (U+2764)"}},
      {dir / "emoji/file😀.txt",
       SortedListing,
       {"«" + dir / "emoji/file😀.txt" + "»", "«😀» (U+1F600)"}},
  };
#ifdef _WIN32
  // A drive's root has no name; "\", ":" and bytes that are no UTF-8 cannot be
  // in a Windows name at all.
  cases.push_back({"C:\\", SortedListing, {"«C:\\»"}});
#else
  WriteFile(dir / "tree/deep/a\\b.txt", "");
  std::filesystem::create_directories(dir / "C:stuff");
  // An overlong "\\" that a lax decoder turns into sub\f.txt, beside the real one.
  std::filesystem::create_directories(dir / "bytes/sub");
  WriteFile(dir / "bytes/sub/f.txt", "real");
  WriteFile(dir /
                "bytes/sub\xC1\x9C"
                "f.txt",
            "shadow");
  cases.insert(cases.end(),
               {{dir / "tree", SortedListing, {"«" + dir / "tree/deep/a\\b.txt" + "»", "«\\»"}},
                {dir / "C:stuff", SortedListing, {"«" + dir / "C:stuff" + "»"}},
                {"/", SortedListing, {"«/»"}},
                {dir / "bytes",
                 SortedListing,
                 {"«" + dir / "bytes/sub\\xC1\\x9Cf.txt" + "»", "байты \\xC1\\x9C,"}}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says[0]);
    ExpectRefusal({c.item, dir / "ok.txt"}, c.lister, c.says);
  }
}

// A name longer than a record holds is named as the archive would store it,
// its folders joined by "\", and shortened: the path behind it is longer still.
TEST(ArchivePack, ANameTooLongIsNamedAsTheArchiveWouldStoreIt) {
  std::string own;
  for (int i = 0; i < 13000; ++i) own += "я";
  const std::string text = PhraseOf(kolvex::NameTooLongFault(kolvex::ToCp1251("папка\\" + own)));
  std::string shown = "«папка\\";
  for (int i = 0; i < 194; ++i) shown += "я";
  EXPECT_NE(text.find(shown + "…» длиннее 12288 знаков"), std::string::npos) << text;
#ifdef _WIN32
  // Only Windows has paths long enough to lead to such a name.
  TempDir dir;
  std::filesystem::create_directories(dir / "tree");
  WriteFile(dir / "ok.txt", "");
  ExpectRefusal(
      {dir / "tree", dir / "ok.txt"},
      [](const kolvex::Folder&, const std::string&) {
        return kolvex::FolderListing{{{std::string(12300, 'y'), kolvex::ListedKind::File, 0}}};
      },
      {"«tree\\" + std::string(195, 'y') + "…»"});
#endif
}

TEST(ArchivePack, TwoItemsOfOneNameRefuseNamingBoth) {
  TempDir dir;
  for (const char* folder : {"a", "b", "x/photos", "y/photos"})
    std::filesystem::create_directories(dir / folder);
  WriteFile(dir / "a/notes.txt", "first");
  WriteFile(dir / "b/notes.txt", "second");
  struct Case {
    std::vector<std::string> items;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {{dir / "a/notes.txt", dir / "b/notes.txt"},
       {"«" + dir / "b/notes.txt" + "» и «" + dir / "a/notes.txt" + "»", "«notes.txt»"}},
      {{dir / "x/photos", dir / "ok", dir / "y/photos/"},
       {"«" + dir / "y/photos" + "» и «" + dir / "x/photos" + "»"}},
      {{dir / "a/notes.txt", dir / "a/../a/notes.txt"},
       {"«" + dir / "a/notes.txt" + "» указан дважды"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says[0]);
    ExpectRefusal(c.items, SortedListing, c.says);
  }
  // Names inside different folders may be equal: they begin with the folders' own.
  WriteFile(dir / "x/photos/notes.txt", "");
  EXPECT_EQ(kolvex::BuildEntryList({dir / "x/photos", dir / "a/notes.txt"}).refusal.what,
            kolvex::Fault::None);
}

TEST(ArchivePack, AFolderThatCannotBeListedRefusesWithTheSystemsReason) {
  TempDir dir;
  std::filesystem::create_directories(dir / "D/gone");
  std::filesystem::create_directories(dir / "D/locked");
  WriteFile(dir / "D/locked/secret", "s");
  // Removed after its parent listed it, before its own turn came.
  auto removing = [&](const kolvex::Folder& open, const std::string& folder) {
    if (folder == dir / "D/locked") std::filesystem::remove(dir / "D/gone");
    return SortedListing(open, folder);
  };
#ifdef _WIN32
  const std::string missing = kolvex::SystemReason(ERROR_FILE_NOT_FOUND);
#else
  const std::string missing = std::strerror(ENOENT);
#endif
  ExpectRefusal({dir / "D"}, removing, {"«" + dir / "D/gone" + "»", missing});

#ifdef _WIN32
  GTEST_SKIP() << "a folder is made unreadable through POSIX permissions";
#else
  std::filesystem::create_directories(dir / "D/gone");
  ::chmod((dir / "D/locked").c_str(), 0);
  ObeyPermissions asAUser;
  ExpectRefusal({dir / "D"}, SortedListing, {"«" + dir / "D/locked" + "»", std::strerror(EACCES)});
#endif
}

TEST(ArchivePack, AnItemThatIsNeitherFileNorFolderRefuses) {
  TempDir dir;
  WriteFile(dir / "ok.txt", "");
#ifdef _WIN32
  // A device's name, which the system reads as the device's own path.
  ExpectRefusal({dir / "ok.txt", "NUL"}, SortedListing, {"NUL»", "не файл и не папка"});
#else
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ExpectRefusal({dir / "ok.txt", dir / "pipe"}, SortedListing,
                {"«" + dir / "pipe" + "»", "не файл и не папка"});
  ExpectRefusal({"/dev/null"}, SortedListing, {"«/dev/null»", "не файл и не папка"});
#endif
}

// What a stop leaves must show what it lacks: a record cut short is damage a
// restore reports, but an archive that ends on a record's border with records
// missing reads as complete, so it is removed.
TEST(ArchivePack, AStopKeepsAnArchiveEndingInACutRecordAndRemovesOneEndingOnABorder) {
  struct Case {
    const char* what;
    std::int64_t bigSize;  // of the file whose copy is stopped
    bool bigLast;          // its record is the last one
    kolvex::StopLooks looks;
    enum { Cut, Whole, Removed } left;
  };
  // A copy looks at the stop after BlocksPerLook blocks and after its last full
  // block; a stop there still writes the rest of the file.
  const std::int64_t oneLook = 10 * BlockSize + 5;
  const std::int64_t manyLooks = 100 * BlockSize + 5;
  const Case cases[] = {
      {"inside a large file", manyLooks, false, kolvex::StopLooks::InLargeFiles, Case::Cut},
      {"in the last block of a file before others", oneLook, false, kolvex::StopLooks::InLargeFiles,
       Case::Removed},
      {"in the last block of the last file", oneLook, true, kolvex::StopLooks::InLargeFiles,
       Case::Whole},
      {"between records", oneLook, true, kolvex::StopLooks::AlsoBetweenRecords, Case::Removed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir / "F");
    WriteFile(dir / "F/1small", "small");
    WriteFile(dir / (c.bigLast ? "F/3big" : "F/2big"), PatternBytes(c.bigSize));
    if (!c.bigLast) WriteFile(dir / "F/3after", "after");
    const kolvex::EntryList list = kolvex::BuildEntryList({dir / "F"}, SortedListing);
    kolvex::CopyBuffer buffer;
    kolvex::SilentGauge silent;
    ASSERT_FALSE(kolvex::WriteArchive(list, dir / "whole.aiof", silent, buffer).stopped);
    const std::string whole = ReadFile(dir / "whole.aiof");

    ScriptedGauge gauge;
    gauge.stopAtLook = c.looks == kolvex::StopLooks::InLargeFiles ? 1 : 3;
    const kolvex::PackResult result =
        kolvex::WriteArchive(list, dir / "stopped.aiof", gauge, buffer, c.looks);
    EXPECT_TRUE(result.stopped);
    if (c.left == Case::Removed) {
      ASSERT_TRUE(result.removed);
      EXPECT_EQ(kolvex::FileFaultText(*result.removed),
                std::string(kolvex::UnfinishedArchiveText) + ": «" + (dir / "stopped.aiof") + "»");
      EXPECT_FALSE(Exists(dir / "stopped.aiof"));
      continue;
    }
    EXPECT_FALSE(result.removed);
    const std::string stopped = ReadFile(dir / "stopped.aiof");
    if (c.left == Case::Whole) {
      EXPECT_EQ(stopped, whole);
      continue;
    }
    // Whole blocks of the big file's data, and no more.
    const std::size_t bigData = whole.find("F\\2big") + 6;
    ASSERT_GT(stopped.size(), bigData);
    EXPECT_EQ(stopped, whole.substr(0, stopped.size()));
    EXPECT_EQ((stopped.size() - bigData) % BlockSize, 0u);
    EXPECT_LT(stopped.size() - bigData, static_cast<std::size_t>(c.bigSize));
  }
}

// However the archive fails, it is removed, and the error says so: a beginning
// of an archive reads as a whole one.
TEST(ArchivePack, AnArchiveEndedByAnErrorIsRemovedAndTheErrorSaysSo) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedGauge&)> fault;
    std::string named;  // the file the error names, below the test's folder
  };
  const Case cases[] = {
      {"a file that shrinks while copied",
       [](const TempDir& dir, ScriptedGauge& gauge) {
         gauge.action = [&dir] { std::filesystem::resize_file(dir / "T/big", BlockSize); };
       },
       "T/big"},
      {"a file gone after the listing",
       [](const TempDir& dir, ScriptedGauge&) { std::filesystem::remove(dir / "T/small"); },
       "T/small"},
      {"a folder in the place of a file",
       [](const TempDir& dir, ScriptedGauge&) {
         std::filesystem::remove(dir / "T/small");
         std::filesystem::create_directory(dir / "T/small");
       },
       "T/small"},
#ifndef _WIN32
      {"a FIFO in the place of a file, which must not hold the pack up",
       [](const TempDir& dir, ScriptedGauge&) {
         std::filesystem::remove(dir / "T/small");
         ASSERT_EQ(::mkfifo((dir / "T/small").c_str(), 0600), 0);
       },
       "T/small"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir / "T");
    WriteFile(dir / "T/big", PatternBytes(100 * BlockSize));
    WriteFile(dir / "T/small", "small");
    const kolvex::EntryList list = kolvex::BuildEntryList({dir / "T"}, SortedListing);
    ScriptedGauge gauge;
    c.fault(dir, gauge);
    kolvex::CopyBuffer buffer;
    try {
      kolvex::WriteArchive(list, dir / "a.aiof", gauge, buffer);
      ADD_FAILURE() << "no error";
    } catch (const kolvex::FileError& error) {
      const std::string text = error.what();
      const std::string firstLine = text.substr(0, text.find('\n'));
      EXPECT_NE(firstLine.find(dir / c.named), std::string::npos) << text;
      EXPECT_EQ(text.substr(firstLine.size()),
                "\n" + std::string(kolvex::UnfinishedArchiveText) + ": «" + (dir / "a.aiof") + "»");
    }
    EXPECT_FALSE(Exists(dir / "a.aiof"));
  }
}

// A small file is taken at the size the listing saw, which its one read checks:
// one that has grown or shrunk since is taken whole at its new size, whatever it is.
TEST(ArchivePack, ASmallFileResizedAfterTheListingIsPackedWholeAtItsNewSize) {
  for (const std::int64_t now : {std::int64_t{2}, std::int64_t{7}, BlockSize, 3 * BlockSize + 5}) {
    SCOPED_TRACE(now);
    TempDir dir;
    std::filesystem::create_directories(dir / "T");
    WriteFile(dir / "T/a", "before");
    WriteFile(dir / "T/b", "next");
    const kolvex::EntryList list = kolvex::BuildEntryList({dir / "T"}, SortedListing);
    WriteFile(dir / "T/a", PatternBytes(now));
    ExpectRestoredAsPacked(dir, list);
  }
}

TEST(ArchivePack, NeverWritesOverAnExistingFile) {
  TempDir dir;
  WriteFile(dir / "a", "a");
  WriteFile(dir / "taken.aiof", "keep");
  kolvex::EntryList list = kolvex::BuildEntryList({dir / "a"});
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  EXPECT_THROW(kolvex::WriteArchive(list, dir / "taken.aiof", gauge, buffer), kolvex::FileError);
  EXPECT_EQ(ReadFile(dir / "taken.aiof"), "keep");
}

TEST(ArchivePack, AWriteThatFailsRemovesTheArchive) {
#ifdef _WIN32
  GTEST_SKIP() << "the write faults are injected by wrapping the Linux write call and RLIMIT_FSIZE";
#else
  TempDir dir;
  std::filesystem::create_directories(dir / "T");
  // Small files are gathered and written in large pieces; the fault comes in
  // the middle of the first piece, or in a large file's copy.
  for (int i = 0; i < 100; ++i) {
    WriteFile(dir / ("T/f" + std::to_string(100 + i)), PatternBytes(BlockSize - 7, i + 1));
  }
  WriteFile(dir / "big", PatternBytes(100 * BlockSize));
  for (bool shortWrite : {true, false}) {
    SCOPED_TRACE(shortWrite ? "a short write, then an error" : "a full disk");
    const std::string archive = dir / (shortWrite ? "short.aiof" : "full.aiof");
    kolvex::SilentGauge gauge;
    try {
      std::optional<WriteFault> fault;
      std::optional<FileSizeLimit> limit;
      if (shortWrite) {
        fault.emplace(archive, 300001);
      } else {
        limit.emplace(10 * BlockSize);
      }
      Pack({shortWrite ? dir / "T" : dir / "big"}, archive, gauge);
      ADD_FAILURE() << "the failed write was not reported";
    } catch (const kolvex::FileError& error) {
      EXPECT_NE(std::string(error.what())
                    .find(std::string(kolvex::WriteFailedText) + " «" + archive + "»"),
                std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(kolvex::UnfinishedArchiveText), std::string::npos);
    }
    EXPECT_FALSE(Exists(archive));
  }
#endif
}

TEST(ArchivePack, ALookBetweenRecordsStopsAfterAWholeRecord) {
  TempDir dir;
  std::filesystem::create_directories(dir / "T");
  for (int i = 0; i < 10; ++i) WriteFile(dir / ("T/f" + std::to_string(i)), "small");
  kolvex::EntryList list = kolvex::BuildEntryList({dir / "T"}, SortedListing);
  kolvex::CopyBuffer buffer;
  ScriptedGauge gauge;
  gauge.stopAtLook = 4;
  // The window's rule: small files never look, so nothing stops them.
  EXPECT_FALSE(kolvex::WriteArchive(list, dir / "window.aiof", gauge, buffer).stopped);
  EXPECT_EQ(gauge.looks, 0);
  // Asked before each record: the folder and two files went out whole, and
  // the archive, which would read as complete, is gone.
  const kolvex::PackResult result = kolvex::WriteArchive(list, dir / "cli.aiof", gauge, buffer,
                                                         kolvex::StopLooks::AlsoBetweenRecords);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(gauge.looks, 4);
  ASSERT_TRUE(result.removed);
  const std::string removed = kolvex::FileFaultText(*result.removed);
  EXPECT_NE(removed.find(dir / "cli.aiof"), std::string::npos) << removed;
  EXPECT_FALSE(Exists(dir / "cli.aiof"));
}

std::size_t OpenDescriptors() {
#ifdef _WIN32
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return handles;
#else
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
#endif
}

// Files are opened dozens ahead of the writing. Whatever ends a pack part way
// through many of them, a failed open is reported for its own file and
// nothing opened ahead is left open. A failure or a stop between records
// removes the archive; what throws from outside the pack's files leaves it the
// whole one's beginning.
TEST(ArchivePack, AnEndPartWayThroughManyFilesLeavesNothingOpen) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> fault;
    int stopAtLook;
    bool gaugeThrows;
    std::string failed;  // the file a failure names
  };
  // Entries: T, its folders a, b and c, then c's files, b's and a's, 100 each.
  const std::vector<Case> cases = {
      {"a file gone", [](const TempDir& dir) { std::filesystem::remove(dir / "T/b/f150"); }, -1,
       false, "T/b/f150"},
      {"its folder gone",
       [](const TempDir& dir) { std::filesystem::rename(dir / "T/b", dir / "T/x"); }, -1, false,
       "T/b/f100"},
      {"a stop", [](const TempDir&) {}, 150, false, ""},
      {"a throw from the gauge", [](const TempDir&) {}, 150, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const std::string folder : {"a", "b", "c"}) {
      std::filesystem::create_directories(dir / ("T/" + folder));
      for (int i = 100; i < 200; ++i) {
        WriteFile(dir / ("T/" + folder + "/f" + std::to_string(i)), PatternBytes(i * 37 % 3000, i));
      }
    }
    const kolvex::EntryList list = kolvex::BuildEntryList({dir / "T"}, SortedListing);
    kolvex::CopyBuffer buffer;
    kolvex::SilentGauge silent;
    ASSERT_FALSE(kolvex::WriteArchive(list, dir / "whole.aiof", silent, buffer).stopped);
    const std::string whole = ReadFile(dir / "whole.aiof");
    c.fault(dir);
    const std::size_t descriptors = OpenDescriptors();

    ScriptedGauge gauge;
    gauge.stopAtLook = c.stopAtLook;
    gauge.action = [&] {
      // A pause early on lets the opening run far ahead.
      if (gauge.looks == 50) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (c.gaugeThrows && gauge.looks + 1 == c.stopAtLook) throw std::runtime_error("thrown");
    };
    std::string failure;
    bool stopped = false;
    try {
      stopped = kolvex::WriteArchive(list, dir / "cut.aiof", gauge, buffer,
                                     kolvex::StopLooks::AlsoBetweenRecords)
                    .stopped;
    } catch (const kolvex::FileError& error) {
      failure = error.what();
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    if (c.gaugeThrows) {
      EXPECT_EQ(failure, "thrown");
      // Records gathered and not yet written are lost with the throw.
      const std::string cut = ReadFile(dir / "cut.aiof");
      EXPECT_EQ(cut, whole.substr(0, cut.size()));
      EXPECT_LE(cut.size(), whole.find("T\\b\\f145") - kolvex::RecordHeaderSize);
      continue;
    }
    EXPECT_EQ(stopped, c.stopAtLook > 0);
    EXPECT_FALSE(Exists(dir / "cut.aiof"));
    if (!c.failed.empty()) {
      const std::string named =
          std::string(kolvex::CannotOpenFileText) + " «" + (dir / c.failed) + "»: ";
      const std::string firstLine = failure.substr(0, failure.find('\n'));
#ifdef _WIN32
      // A file or a folder gone: the system names either its own way.
      EXPECT_EQ(firstLine.substr(0, named.size()), named);
      EXPECT_GT(firstLine.size(), named.size());
#else
      EXPECT_EQ(firstLine, named + std::strerror(ENOENT));
#endif
    }
  }
}

TEST(ArchivePack, TheSaveNameGetsTheExtensionOnlyWithoutADot) {
  EXPECT_EQ(kolvex::ArchivePathFor("/x/backup"), "/x/backup.aiof");
  EXPECT_EQ(kolvex::ArchivePathFor("/x/backup.zip"), "/x/backup.zip");
  EXPECT_EQ(kolvex::ArchivePathFor("/x.d/backup"), "/x.d/backup.aiof");
  EXPECT_EQ(kolvex::ArchivePathFor("/x/backup."), "/x/backup.");
}
