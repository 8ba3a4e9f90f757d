/*
 * Puts the engine's file, folder, split, join and archive calls to work on a real Windows file
 * system and checks what the system does with them. Write, Read and ErrorOf go through the
 * engine's own File, so a test sees the paths, messages and sharing that the program itself would.
 * The tests share no state: each makes its own TempDir and builds what it needs inside it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "archive/EntryList.h"
#include "archive/ItemList.h"
#include "archive/PackEngine.h"
#include "archive/RestoreEngine.h"
#include "core/File.h"
#include "core/Folder.h"
#include "splitset/JoinEngine.h"
#include "splitset/PartFormat.h"
#include "splitset/SplitEngine.h"
#include "testkit/TempDir.h"

// What the Windows side of the engine does on its own: paths past 260
// characters, devices that are no files, the system's reasons and the share
// modes. The other tests run on Windows as well.

namespace {

// Through the engine: the standard library's streams take no path past 260
// characters there.
void Write(const std::string& path, const std::string& bytes) {
  // CreateNew fails on a name that is taken, so this helper can't replace a file; a test needs a
  // fresh name for each call.
  kolvex::File file = kolvex::File::CreateNew(path);
  file.WriteAll(bytes.data(), bytes.size());
  file.Close();
}

std::string Read(const std::string& path) {
  kolvex::File file = kolvex::File::OpenRead(path);
  // The length is fixed when the file is opened. For a file still being written, the result is
  // what was there at that moment.
  std::string bytes(static_cast<std::size_t>(file.SizeAtOpen()), '\0');
  file.ReadExact(bytes.data(), bytes.size());
  return bytes;
}

// The text of the FileError `action` throws; empty when it throws none.
template <typename Action>
std::string ErrorOf(Action action) {
  // Catches FileError alone; an exception of another type passes through and fails the test.
  try {
    action();
  } catch (const kolvex::FileError& error) {
    return error.what();
  }
  return {};
}

// One long chain in which each step uses the files of the one before: split, find the parts, join,
// pack the whole tree, restore it, compare. Steps whose result the next one needs are asserted,
// since going on without it would say nothing.
TEST(WindowsFiles, PathsPastTwoHundredSixtyCharactersSplitJoinPackAndRestore) {
  TempDir dir;
  // Three folders of 100 characters, one of them Cyrillic, "/" between two.
  const std::string top = dir / std::string(100, 'a');
  // Mixes both separators on purpose, as the engine has to take either. The three names and the
  // two separators make 302 characters even before the path of the TempDir.
  const std::string deep = top + "\\Папка" + std::string(95, 'b') + "/" + std::string(100, 'c');
  // From the outside in, so that a folder's parent is there when it is made.
  kolvex::MakeFolder(top);
  kolvex::MakeFolder(top + "\\Папка" + std::string(95, 'b'));
  kolvex::MakeFolder(deep);
  ASSERT_GT(deep.size(), 300u);
  // Three full blocks and 11 bytes, so that the copying also has to deal with a last block that is
  // not full.
  const std::string bytes = PatternBytes(3 * kolvex::BlockSize + 11);
  Write(deep + "\\Фильм.avi", bytes);
  ASSERT_TRUE(kolvex::FileExists(deep + "\\Фильм.avi"));

  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  const auto prepared = kolvex::PrepareSplit(deep + "\\Фильм.avi", deep + "\\Фильм");
  ASSERT_TRUE(std::holds_alternative<kolvex::SplitSource>(prepared));
  const auto& source = std::get<kolvex::SplitSource>(prepared);
  // A result that tests false means that all parts were written.
  ASSERT_FALSE(kolvex::WriteParts(source, deep + "\\Фильм", kolvex::MakeEqualPlan(source.size, 3),
                                  gauge, buffer));
  // Starts from part 2, so the search has to find a part on either side of the one it was given.
  const auto parts = kolvex::FindSiblingParts(kolvex::PartFileName(deep + "\\Фильм", 2), 3);
  ASSERT_EQ(parts.missing, "");
  std::vector<kolvex::PartLook> looks;
  for (const std::string& part : parts.paths) looks.push_back(kolvex::LookAtPart(part));
  EXPECT_EQ(kolvex::JoinParts(looks, source.tag, deep + "\\joined", gauge, buffer),
            kolvex::JoinOutcome::Joined);
  EXPECT_EQ(Read(deep + "\\joined"), bytes);

  // Built after the join, so the list takes in the parts and the joined file along with the
  // source.
  const kolvex::EntryList list = kolvex::BuildEntryList({top});
  ASSERT_EQ(list.refusal.what, kolvex::Fault::None);
  ASSERT_FALSE(kolvex::WriteArchive(list, dir / "long.aiof", gauge, buffer).stopped);
  kolvex::MakeFolder(dir / "back");
  ASSERT_EQ(kolvex::RestoreArchive(dir / "long.aiof", dir / "back", gauge, buffer).status,
            kolvex::RestoreOutcome::Done);
  // Cutting the TempDir's path off `deep` leaves the separator and the three folder names; the
  // archive keeps these, so the same tail is found under "back".
  const std::string back = dir / "back" + deep.substr(dir.Path().size());
  EXPECT_EQ(Read(back + "\\Фильм.avi"), bytes);
  EXPECT_EQ(Read(back + "\\Фильм1.ptz1"), Read(deep + "\\Фильм1.ptz1"));
}

TEST(WindowsFiles, DevicesAndFoldersAreNoFiles) {
  TempDir dir;
  // Windows reserves these names in every folder, which is why one is also tried with a path in
  // front.
  for (const std::string& device : std::vector<std::string>{"NUL", "CON", "COM1", dir / "NUL"}) {
    SCOPED_TRACE(device);
    EXPECT_FALSE(kolvex::FileExists(device));
    EXPECT_FALSE(kolvex::FolderExists(device));
    EXPECT_NE(kolvex::LookAt(device).kind, kolvex::PathLook::File);
    EXPECT_NE(ErrorOf([&] { kolvex::File::OpenRead(device); }), "");
  }
  EXPECT_FALSE(kolvex::FileExists(dir.Path()));
  EXPECT_TRUE(kolvex::FolderExists(dir.Path()));
  EXPECT_NE(ErrorOf([&] { kolvex::File::OpenRead(dir.Path()); }), "");
  // A drive's root is a folder without a name of its own.
  EXPECT_TRUE(kolvex::FolderExists("C:\\"));
  EXPECT_EQ(kolvex::ClassifyDroppedPath("C:\\"), kolvex::ItemKind::Rejected);
}

TEST(WindowsFiles, TheSystemsReasonEndsTheMessageAsOnLinux) {
  TempDir dir;
  const std::string missing = dir / "нет такого.txt";
  // The folder exists and just the file is missing, so the system answers ERROR_FILE_NOT_FOUND and
  // not that the path is wrong.
  const std::string text = ErrorOf([&] { kolvex::File::OpenRead(missing); });
  const std::string start = std::string(kolvex::CannotOpenFileText) + " «" + missing + "»: ";
  // Has to stop the test on failure: substr below throws when the text is shorter than `start`.
  ASSERT_EQ(text.substr(0, start.size()), start);
  const std::string reason = text.substr(start.size());
  EXPECT_EQ(reason, kolvex::SystemReason(ERROR_FILE_NOT_FOUND));
  ASSERT_FALSE(reason.empty());
  // Windows ends its own message texts with a full stop and a line break; neither may reach the
  // user's message.
  EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(reason.back(), '.');

  Write(dir / "taken", "keep");
  // The failed create must leave the file as it was, neither emptied nor replaced.
  EXPECT_NE(ErrorOf([&] { kolvex::File::CreateNew(dir / "taken"); }), "");
  EXPECT_EQ(Read(dir / "taken"), "keep");
}

TEST(WindowsFiles, APartBeingWrittenCanBeReadMeanwhile) {
  TempDir dir;
  kolvex::File part = kolvex::File::CreateNew(dir / "Часть1.ptz1");
  part.WriteAll("abc", 3);
  // The writer is still open here, so the three bytes have to be with the system already and not
  // wait for Close.
  EXPECT_EQ(Read(dir / "Часть1.ptz1"), "abc");
  // Nobody else may write it or take its name while it is written.
  HANDLE other = ::CreateFileW(NativePath(dir / "Часть1.ptz1").c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Taken before any other call, which could change the last error. The open above shares
  // everything, so a sharing violation can come only from the mode in which `part` holds the file.
  const DWORD refused = ::GetLastError();
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(refused, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
  EXPECT_NE(ErrorOf([&] { kolvex::File::CreateNew(dir / "Часть1.ptz1"); }), "");
  part.Close();
}

TEST(WindowsFiles, CyrillicNamesAreListedAndReachedAsUtf8) {
  TempDir dir;
  kolvex::MakeFolder(dir / "Папка");
  Write(dir / "Папка\\Ёлка.txt", "ёлка");
  const kolvex::Folder folder = kolvex::Folder::Open(dir / "Папка", kolvex::FolderUse::List);
  ASSERT_TRUE(folder.IsOpen());
  const kolvex::FolderListing listing = folder.List();
  ASSERT_EQ(listing.error, 0);
  // One name and no more: the "." and ".." that Windows lists in a folder must not come through.
  ASSERT_EQ(listing.names.size(), 1u);
  EXPECT_EQ(listing.names[0].name, "Ёлка.txt");
  EXPECT_EQ(listing.names[0].kind, kolvex::ListedKind::File);
  // Size in bytes: the four letters of "ёлка" take two bytes each in UTF-8.
  EXPECT_EQ(folder.Look("Ёлка.txt").size, 8);
  // The standard library reaches the same file by the same name.
  EXPECT_TRUE(std::filesystem::exists(NativePath(dir / "Папка/Ёлка.txt")));
}

}  // namespace
