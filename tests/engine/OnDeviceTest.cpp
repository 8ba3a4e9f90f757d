// What every command writes reaches its device before the command ends, also
// when it was stopped, and a device that fails then is an error naming what
// did not reach it. The flushes are watched and failed by interposed calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/EntryList.h"
#include "archive/PackEngine.h"
#include "archive/RestoreEngine.h"
#include "core/Folder.h"
#include "splitset/JoinEngine.h"
#include "splitset/Messages.h"
#include "splitset/SplitEngine.h"
#include "support/ArchiveRecords.h"
#include "support/CloseFault.h"
#include "support/FlushWatch.h"
#include "support/PartFiles.h"
#include "support/VolumeFault.h"
#include "support/WriteFault.h"
#include "testkit/TempDir.h"

using kolvex::BlockSize;
using kolvex::WriteBehindWindow;
using Kind = FlushWatch::Call::Kind;

namespace {

// Stops at its first look when told to.
class StoppingGauge : public kolvex::SilentGauge {
 public:
  explicit StoppingGauge(bool stop) : stop_(stop) {}
  bool StopRequested() override { return stop_; }

 private:
  bool stop_;
};

// A finished command: the files it was to write, and the folder they are in.
struct Written {
  std::vector<std::string> files;
  std::string folder;
};

bool Split(const TempDir& dir, bool stop) {
  WriteFile(dir / "film.avi", PatternBytes(3 * 50 * BlockSize));
  auto prepared = kolvex::PrepareSplit(dir / "film.avi", dir / "out/film");
  const auto& source = std::get<kolvex::SplitSource>(prepared);
  StoppingGauge gauge(stop);
  kolvex::CopyBuffer buffer;
  return kolvex::WriteParts(source, dir / "out/film", kolvex::MakeEqualPlan(source.size, 3), gauge,
                            buffer);
}

bool Join(const TempDir& dir, bool stop) {
  WriteFile(dir / "film.avi", PatternBytes(2 * 50 * BlockSize));
  const auto parts =
      WriteSplitSet(dir / "film.avi", dir / "film", kolvex::MakeEqualPlan(2 * 50 * BlockSize, 2));
  kolvex::File first = kolvex::File::OpenRead(dir / "film.avi");
  const kolvex::SetTag tag = kolvex::SampleSetTag(first, 2 * 50 * BlockSize);
  std::vector<kolvex::PartLook> looks;
  for (const std::string& part : parts) looks.push_back(kolvex::LookAtPart(part));
  StoppingGauge gauge(stop);
  kolvex::CopyBuffer buffer;
  return kolvex::JoinParts(looks, tag, dir / "out/film.avi", gauge, buffer) ==
         kolvex::JoinOutcome::Stopped;
}

bool Pack(const TempDir& dir, bool stop) {
  std::filesystem::create_directories(NativePath(dir / "T/sub"));
  WriteFile(dir / "T/big", PatternBytes(50 * BlockSize));
  WriteFile(dir / "T/sub/small", "x");
  const kolvex::EntryList list = kolvex::BuildEntryList({dir / "T"}, kolvex::ListFolder);
  StoppingGauge gauge(stop);
  kolvex::CopyBuffer buffer;
  // The stop cuts the large file's record short, so the archive stays.
  return kolvex::WriteArchive(list, dir / "out/T.aiof", gauge, buffer).stopped;
}

struct Command {
  const char* name;
  std::function<bool(const TempDir&, bool)> run;
  std::vector<std::string> files;  // below the test's folder
  const char* removedText;         // said when the file in hand is removed after a failure
};

const Command kCommands[] = {
    {"split",
     Split,
     {"out/film1.ptz1", "out/film2.ptz1", "out/film3.ptz1"},
     kolvex::UnfinishedPartText},
    {"join", Join, {"out/film.avi"}, kolvex::UnfinishedJoinedFileText},
    {"pack", Pack, {"out/T.aiof"}, kolvex::UnfinishedArchiveText},
};

// The index of the last call of `kind` on `path`, or -1.
int LastCall(const FlushWatch& watch, Kind kind, const std::string& path) {
  int found = -1;
  for (std::size_t i = 0; i < watch.Calls().size(); ++i) {
    if (watch.Calls()[i].kind == kind && watch.Calls()[i].path == path) {
      found = static_cast<int>(i);
    }
  }
  return found;
}

// Copies `size` bytes from a new file "src" to a new file "dst" in `dir`.
void CopyAcross(const TempDir& dir, std::int64_t size, bool kernelCopy = true) {
  WriteFile(dir / "src", PatternBytes(size));
  kolvex::File source = kolvex::File::OpenRead(dir / "src");
  kolvex::File target = kolvex::File::CreateNew(dir / "dst");
  kolvex::CopyBuffer buffer;
  buffer.kernelCopy = kernelCopy;
  kolvex::SilentGauge gauge;
  std::int64_t done = 0;
  kolvex::BlockCopy(source, target, size, done, buffer, gauge);
}

// What the restore of `archive` into `folder` failed with; empty when it did not.
std::string RestoreFailure(const std::string& archive, const std::string& folder) {
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  try {
    kolvex::RestoreArchive(archive, folder, gauge, buffer);
  } catch (const kolvex::FileError& error) {
    return error.what();
  }
  return {};
}

}  // namespace

TEST(OnDevice, EachFileIsFlushedAndThenTheFolderItsNameIsIn) {
  for (const Command& command : kCommands) {
    for (bool stop : {false, true}) {
      SCOPED_TRACE(std::string(command.name) + (stop ? ", stopped" : ""));
      TempDir dir;
      std::filesystem::create_directory(NativePath(dir / "out"));
      FlushWatch watch;
      EXPECT_EQ(command.run(dir, stop), stop);
      const int folderFlush = LastCall(watch, Kind::Folder, dir / "out");
      EXPECT_GE(folderFlush, 0);
      for (const std::string& file : command.files) {
        // A stop leaves the files before it and the one in hand, each flushed.
        if (!Exists(dir / file)) {
          EXPECT_TRUE(stop) << file;
          continue;
        }
        const int fileFlush = LastCall(watch, Kind::Data, dir / file);
        EXPECT_GE(fileFlush, 0) << file;
        EXPECT_LT(fileFlush, folderFlush) << file;
      }
    }
  }
}

// A file that failed to reach the device is removed, as a file that failed
// otherwise is; a folder that failed to take the names leaves them as they are.
TEST(OnDevice, AFlushTheDeviceFailsIsAnErrorNamingTheFileOrFolder) {
  struct Case {
    const char* command;
    Kind kind;
    std::string path;  // below the test's folder
    int error;
  };
  const Case cases[] = {
      {"split", Kind::Data, "out/film2.ptz1", EIO}, {"split", Kind::Data, "out/film3.ptz1", ENOSPC},
      {"split", Kind::Folder, "out", EIO},          {"join", Kind::Data, "out/film.avi", EDQUOT},
      {"pack", Kind::Data, "out/T.aiof", EIO},      {"pack", Kind::Folder, "out", ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.path);
    TempDir dir;
    std::filesystem::create_directory(NativePath(dir / "out"));
    FlushWatch watch;
    watch.Fail(c.kind, dir / c.path, c.error);
    const Command& command =
        *std::find_if(std::begin(kCommands), std::end(kCommands),
                      [&](const Command& x) { return x.name == std::string(c.command); });
    try {
      command.run(dir, false);
      ADD_FAILURE() << "no error";
    } catch (const kolvex::FileError& error) {
      const char* what =
          c.kind == Kind::Folder ? kolvex::FolderFlushFailedText : kolvex::FlushFailedText;
      std::string expected =
          std::string(what) + " «" + (dir / c.path) + "»: " + std::strerror(c.error);
      if (c.kind == Kind::Data) {
        expected += "\n" + std::string(command.removedText) + ": «" + (dir / c.path) + "»";
      }
      EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(Exists(dir / c.path), c.kind == Kind::Folder);
  }
}

TEST(OnDevice, WriteBehindStartsEachWindowAndWaitsForTheOldestOnes) {
  // Enough for several windows also when they grow on a disk that keeps up.
  const std::int64_t size = 6 * WriteBehindWindow + 5 * BlockSize + 1;
  for (bool kernelCopy : {true, false}) {
    SCOPED_TRACE(kernelCopy ? "the kernel's copy" : "through the buffer");
    TempDir dir;
    FlushWatch watch;
    CopyAcross(dir, size, kernelCopy);
    // Each window is started when it is full (at the first write past its
    // end: BlockCopy moves up to a few dozen blocks at a time), back to back;
    // started windows are waited for oldest first, and the first one as soon
    // as the second has started: at first only one may be on its way. The
    // rest is left to the final flush.
    const auto calls = watch.CallsOn(Kind::WriteOut, dir / "dst");
    ASSERT_GE(calls.size(), 4u);
    std::vector<FlushWatch::Call> started;
    std::size_t waited = 0;
    for (const FlushWatch::Call& call : calls) {
      if (call.waits) {
        ASSERT_LT(waited + 1, started.size()) << "only a window followed by another is waited for";
        EXPECT_EQ(std::pair(call.from, call.to),
                  std::pair(started[waited].from, started[waited].to));
        ++waited;
      } else {
        EXPECT_EQ(call.from, started.empty() ? 0 : started.back().to);
        EXPECT_GE(call.to - call.from, WriteBehindWindow);
        EXPECT_LT(call.to - call.from, kolvex::LargestWriteBehindWindow + 64 * BlockSize);
        EXPECT_LE(call.from - (waited < started.size() ? started[waited].from : call.from),
                  kolvex::MostOnItsWay + kolvex::LargestWriteBehindWindow + 64 * BlockSize);
        started.push_back(call);
      }
    }
    EXPECT_FALSE(calls[1].waits);
    EXPECT_TRUE(calls[2].waits);
    EXPECT_EQ(std::pair(calls[2].from, calls[2].to), std::pair(calls[0].from, calls[0].to));
    EXPECT_EQ(ReadFile(dir / "dst"), PatternBytes(size));
  }
}

TEST(OnDevice, ARestoreFlushesItsManySmallFilesTogetherAndALargeOneByItself) {
  TempDir dir;
  // Small files a window's worth and more, as the restore reckons them (a page
  // each at least, and a page for the name), then a file as large as a window.
  const int smallFiles = static_cast<int>(WriteBehindWindow / 8192) + 100;
  std::string archive = FolderRecord("d");
  for (int k = 0; k < smallFiles; ++k) archive += FileRecord("d\\" + std::to_string(k), "x");
  archive += FileRecord("large", PatternBytes(WriteBehindWindow));
  WriteFile(dir / "in.aiof", archive);
  std::filesystem::create_directory(NativePath(dir / "out"));

  FlushWatch watch;
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  const auto restored = kolvex::RestoreArchive(dir / "in.aiof", dir / "out", gauge, buffer);
  ASSERT_EQ(restored.status, kolvex::RestoreOutcome::Done);

  EXPECT_TRUE(watch.CallsOn(Kind::Data, dir / "out/d/0").empty());
  EXPECT_EQ(watch.CallsOn(Kind::Data, dir / "out/large").size(), 1u);
  // One flush of the file system after the first window of small files, and
  // one at the end, after everything else.
  EXPECT_EQ(watch.CallsOn(Kind::FileSystem, dir / "out").size(), 2u);
  EXPECT_EQ(LastCall(watch, Kind::FileSystem, dir / "out"),
            static_cast<int>(watch.Calls().size()) - 1);
}

TEST(OnDevice, ARestoreWhoseFileSystemFailsToFlushIsAnErrorNamingItsFolder) {
  TempDir dir;
  WriteFile(dir / "in.aiof", FolderRecord("d") + FileRecord("d\\f", "data"));
  std::filesystem::create_directory(NativePath(dir / "out"));
  FlushWatch watch;
  watch.Fail(Kind::FileSystem, dir / "out", EIO);
  EXPECT_EQ(RestoreFailure(dir / "in.aiof", dir / "out"),
            std::string(kolvex::FolderFlushFailedText) + " «" + (dir / "out") +
                "»: " + std::strerror(EIO));
}

// Files are written and closed a batch at a time beside the restore; a file
// whose write or close reports a failure ends it all the same, named, wherever
// it was in its batch, and every other file made has all its bytes.
TEST(OnDevice, ARestoredFileThatFailsToBeWrittenOrClosedIsAnErrorNamingIt) {
  struct Case {
    int files;
    int failing;
  };
  for (const bool inWrite : {true, false}) {
    for (const Case c : {Case{3, 2}, Case{100, 50}, Case{100, 100}}) {
      SCOPED_TRACE(testing::Message()
                   << (inWrite ? "write" : "close") << ", " << c.failing << " of " << c.files);
      TempDir dir;
      std::string archive = FolderRecord("d");
      for (int i = 1; i <= c.files; ++i) archive += FileRecord("d\\f" + std::to_string(i), "data");
      WriteFile(dir / "in.aiof", archive);
      std::filesystem::create_directory(NativePath(dir / "out"));
      const std::string failing = dir / ("out/d/f" + std::to_string(c.failing));
      std::optional<CloseFault> closeFault;
      std::optional<WriteFault> writeFault;
      if (inWrite) {
        writeFault.emplace(failing, 2);
      } else {
        closeFault.emplace(failing, EIO);
      }
      EXPECT_EQ(RestoreFailure(dir / "in.aiof", dir / "out"),
                std::string(kolvex::WriteFailedText) + " «" + failing + "»: " + std::strerror(EIO));
      for (int i = 1; i <= c.files; ++i) {
        const std::string file = dir / ("out/d/f" + std::to_string(i));
        if (i == c.failing || (i > c.failing && !Exists(file))) continue;
        EXPECT_EQ(ReadFile(file), "data") << file;
      }
    }
  }
}

// A restore that ends on an error of its own still writes every file it made
// before it.
TEST(OnDevice, FilesMadeBeforeAFailureHaveAllTheirBytes) {
  TempDir dir;
  std::string archive = FolderRecord("d");
  for (int i = 1; i <= 40; ++i) archive += FileRecord("d\\f" + std::to_string(i), "data");
  // No file system takes a name this long.
  archive += FileRecord("d\\" + std::string(300, 'n'), "data");
  WriteFile(dir / "in.aiof", archive);
  std::filesystem::create_directory(NativePath(dir / "out"));
  EXPECT_NE(RestoreFailure(dir / "in.aiof", dir / "out"), "");
  for (int i = 1; i <= 40; ++i) {
    EXPECT_EQ(ReadFile(dir / ("out/d/f" + std::to_string(i))), "data") << i;
  }
}

TEST(OnDevice, AWriteOutTheDeviceFailsEndsTheCopyNamingTheFile) {
  TempDir dir;
  const std::int64_t size = 2 * WriteBehindWindow;
  FlushWatch watch;
  watch.Fail(Kind::WriteOut, dir / "dst", EIO);
  try {
    CopyAcross(dir, size);
    ADD_FAILURE() << "no error";
  } catch (const kolvex::FileError& error) {
    EXPECT_EQ(error.what(), std::string(kolvex::FlushFailedText) + " «" + (dir / "dst") +
                                "»: " + std::strerror(EIO));
  }
  // It ended at the first window, not at the end of the copy.
  EXPECT_LT(std::filesystem::file_size(NativePath(dir / "dst")), static_cast<std::uintmax_t>(size));
}

// FUSE file systems (NTFS, some exFAT sticks) take the data at once and ignore
// a write-out started by the kernel: there each file is flushed by itself.
TEST(OnDevice, OnAFuseFileSystemEachFileIsFlushedItselfEveryWindowAndAtItsEnd) {
  TempDir dir;
  const VolumeFault fuse({dir.Path(), kFuseMagic, {}, {}});
  FlushWatch watch;
  CopyAcross(dir, 3 * WriteBehindWindow);
  EXPECT_TRUE(watch.CallsOn(Kind::WriteOut, dir / "dst").empty());
  EXPECT_EQ(watch.CallsOn(Kind::Data, dir / "dst").size(), 2u);  // the third window is the end's

  WriteFile(dir / "in.aiof", FolderRecord("d") + FileRecord("d\\f", "data"));
  std::filesystem::create_directory(NativePath(dir / "out"));
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  const auto restored = kolvex::RestoreArchive(dir / "in.aiof", dir / "out", gauge, buffer);
  EXPECT_EQ(restored.status, kolvex::RestoreOutcome::Done);
  EXPECT_EQ(watch.CallsOn(Kind::Data, dir / "out/d/f").size(), 1u);
}
