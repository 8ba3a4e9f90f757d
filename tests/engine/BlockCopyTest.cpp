#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BlockCopy.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#include "support/KernelCopyFault.h"
#endif

using kolvex::BlockSize;

namespace {

// Records what the copy showed and stops when told to, at the nth look.
class RecordingGauge : public kolvex::Gauge {
 public:
  int stopAtLook = -1;
  int looks = 0;
  std::vector<std::int64_t> progress;

  void SetTotal(std::int64_t) override {}
  void SetDone(std::int64_t v) override { progress.push_back(v); }
  bool StopRequested() override { return ++looks == stopAtLook; }
};

#ifndef _WIN32
// A new, empty target in place of the one an earlier case wrote.
kolvex::File NewTarget(const std::string& path) {
  std::filesystem::remove(NativePath(path));
  return kolvex::File::CreateNew(path);
}
#endif

struct CopyResult {
  bool stopped;
  std::int64_t written;
  std::int64_t counter;
  RecordingGauge gauge;
};

CopyResult Copy(std::int64_t size, std::int64_t count, int stopAtLook = -1) {
  TempDir dir;
  WriteFile(dir / "src", PatternBytes(size));
  auto source = kolvex::File::OpenRead(dir / "src");
  auto target = kolvex::File::CreateNew(dir / "dst");
  kolvex::CopyBuffer buffer;
  CopyResult r{};
  r.gauge.stopAtLook = stopAtLook;
  r.stopped = kolvex::BlockCopy(source, target, count, r.counter, buffer, r.gauge);
  target.Close();
  std::string copied = ReadFile(dir / "dst");
  r.written = static_cast<std::int64_t>(copied.size());
  EXPECT_EQ(copied, PatternBytes(size).substr(0, copied.size()));
  return r;
}

#ifndef _WIN32
// Copies `count` bytes between two open files; returns the error's text, empty
// when the copy went through.
std::string CopyError(kolvex::File& source, kolvex::File& target, std::int64_t count,
                      bool kernelCopy = true) {
  kolvex::CopyBuffer buffer;
  buffer.kernelCopy = kernelCopy;
  kolvex::SilentGauge gauge;
  std::int64_t counter = 0;
  try {
    kolvex::BlockCopy(source, target, count, counter, buffer, gauge);
  } catch (const kolvex::FileError& e) {
    return e.what();
  }
  return {};
}
#endif

}  // namespace

TEST(BlockCopy, CopiesEveryCountAtTheBlockBorders) {
  struct Case {
    std::int64_t count;
    std::int64_t counter;  // only full blocks before the last one count
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{BlockSize, 0}, Case{BlockSize + 1, BlockSize},
                 Case{2 * BlockSize, BlockSize}, Case{5 * BlockSize + 7, 5 * BlockSize}}) {
    SCOPED_TRACE(c.count);
    CopyResult r = Copy(c.count, c.count);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.written, c.count);
    EXPECT_EQ(r.counter, c.counter);
    ASSERT_FALSE(r.gauge.progress.empty());
    EXPECT_EQ(r.gauge.progress.back(), 0);  // the gauge is back at 0 afterwards
  }
}

TEST(BlockCopy, ACopyOfAtMostOneBlockIsNeverAskedAboutAStop) {
  CopyResult r = Copy(BlockSize, BlockSize, 1);
  EXPECT_EQ(r.gauge.looks, 0);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.gauge.progress, std::vector<std::int64_t>{0});
}

TEST(BlockCopy, AStopLeavesWholeBlocks) {
  // 100 blocks and a bit: the first look comes after a whole number of blocks.
  std::int64_t count = 100 * BlockSize + 5;
  CopyResult r = Copy(count, count, 1);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.written % BlockSize, 0);
  EXPECT_GT(r.written, 0);
  EXPECT_LT(r.written, count);
  EXPECT_EQ(r.counter, r.written);
}

TEST(BlockCopy, AStopWithTheLastFullBlockStillCompletesTheCount) {
  for (std::int64_t count : {BlockSize + 1, 2 * BlockSize, 3 * BlockSize + 100}) {
    SCOPED_TRACE(count);
    CopyResult r = Copy(count, count, 1);  // few blocks: the first look is also the last
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.written, count);
  }
}

TEST(BlockCopy, ASourceThatEndsEarlyIsAnError) {
  TempDir dir;
  WriteFile(dir / "src", PatternBytes(3 * BlockSize));
  auto source = kolvex::File::OpenRead(dir / "src");
  auto target = kolvex::File::CreateNew(dir / "dst");
  kolvex::CopyBuffer buffer;
  kolvex::SilentGauge gauge;
  std::int64_t counter = 0;
  EXPECT_THROW(kolvex::BlockCopy(source, target, 4 * BlockSize, counter, buffer, gauge),
               kolvex::FileError);
}

TEST(BlockCopy, AFailedWriteIsAnError) {
#ifdef _WIN32
  GTEST_SKIP() << "a failed write is brought about by RLIMIT_FSIZE";
#else
  TempDir dir;
  WriteFile(dir / "src", PatternBytes(3 * BlockSize));
  FileSizeLimit limit(BlockSize);
  for (bool kernelCopy : {true, false}) {
    auto source = kolvex::File::OpenRead(dir / "src");
    auto target = NewTarget(dir / "dst");
    std::string error = CopyError(source, target, 3 * BlockSize, kernelCopy);
    EXPECT_NE(error.find("dst"), std::string::npos) << "kernel copy " << kernelCopy;
  }
#endif
}

TEST(BlockCopy, AKernelThatDeclinesTheDirectCopyLeavesItToTheBuffer) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no kernel copy between files; the buffer always copies";
#else
  TempDir dir;
  const std::int64_t count = 3 * BlockSize + 7;
  WriteFile(dir / "src", PatternBytes(count));
  // A sandbox's filter (EPERM), network file systems (EACCES, ENOENT, ETXTBSY),
  // old kernels and other file systems.
  for (int error : {EPERM, EACCES, ETXTBSY, ENOENT, ENOSYS, EXDEV, EINVAL, EOPNOTSUPP}) {
    SCOPED_TRACE(std::strerror(error));
    KernelCopyFault fault(error);
    auto source = kolvex::File::OpenRead(dir / "src");
    auto target = NewTarget(dir / "dst");
    kolvex::CopyBuffer buffer;
    kolvex::SilentGauge gauge;
    std::int64_t counter = 0;
    // Two copies of one command: the second no longer asks the kernel.
    kolvex::BlockCopy(source, target, count - 7, counter, buffer, gauge);
    kolvex::BlockCopy(source, target, 7, counter, buffer, gauge);
    target.Close();
    EXPECT_EQ(ReadFile(dir / "dst"), PatternBytes(count));
    EXPECT_EQ(fault.Refusals(), 1);
  }
#endif
}

TEST(BlockCopy, AFailedKernelCopyNamesTheFileAtFault) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no kernel copy between files; the buffer always copies";
#else
  TempDir dir;
  const std::string src = dir / "src";
  const std::string dst = dir / "dst";
  WriteFile(src, PatternBytes(4 * BlockSize));
  struct Case {
    int error;
    bool sourceUnreadable;
    std::string says;
  };
  const std::string reading = "Ошибка чтения файла «" + src + "»: ";
  const std::string writing = "Ошибка записи в файл «" + dst + "»: ";
  const std::string either = "Ошибка копирования из файла «" + src + "» в файл «" + dst + "»: ";
  const Case cases[] = {
      {EIO, true, reading + std::strerror(EIO)},
      {ENOSPC, false, writing + std::strerror(ENOSPC)},
      {EFBIG, false, writing + std::strerror(EFBIG)},
      // The source reads well, so the kernel's fault may lie with either file.
      {EIO, false, either + std::strerror(EIO)},
      // After the kernel has copied part of the bytes, a refusal is no longer
      // a missing feature but a fault.
      {EPERM, false, either + std::strerror(EPERM)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    KernelCopyFault fault(c.error, BlockSize);
    auto source = kolvex::File::OpenRead(src);
    auto target = NewTarget(dst);
    if (c.sourceUnreadable) fault.MakeUnreadable(static_cast<int>(source.Handle()));
    EXPECT_EQ(CopyError(source, target, 4 * BlockSize), c.says);
    EXPECT_EQ(ReadFile(dst), PatternBytes(BlockSize));
  }
#endif
}
