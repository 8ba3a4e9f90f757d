#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/File.h"
#include "core/Folder.h"

namespace kolvex {

namespace {

bool StatIs(const std::string& path, mode_t type) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// A regular file opened, with its size and identity as the look that made sure
// of its kind saw them.
struct Opened {
  int fd;
  std::int64_t size;
  FileIdentity identity;
};

// Opens `name` in `folder` (AT_FDCWD: a path), which must be a regular file.
Opened OpenRegular(int folder, const char* name, const std::string& path, int flags) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO that appeared after
  // the existence test; such a file is then refused below. On the regular files
  // that are kept it has no effect, so it stays set.
  int fd = ::openat(folder, name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    const char* what = (flags & O_CREAT) ? CannotCreateFileText : CannotOpenFileText;
    ThrowFileError(what, path, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowFileError(CannotOpenFileText, path, error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowFileError(CannotOpenFileText, path, NotRegularFileReason);
  }
  return {fd,
          st.st_size,
          {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}};
}

}  // namespace

std::string SystemReason(int error) {
  return std::strerror(error);
}

bool IsNameTaken(int error) {
  return error == EEXIST;
}

bool FileExists(const std::string& path) {
  return StatIs(path, S_IFREG);
}

bool FolderExists(const std::string& path) {
  return StatIs(path, S_IFDIR);
}

bool PathTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) ThrowFileError(CannotMakeFolderText, path, errno);
}

int RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

File File::OpenRead(const std::string& path) {
  const Opened file = OpenRegular(AT_FDCWD, path.c_str(), path, O_RDONLY);
  return File(file.fd, path, file.size, file.identity);
}

File File::OpenReadIn(const Folder& folder, const std::string& name, std::string path) {
  const Opened file = OpenRegular(folder.fd_, name.c_str(), path, O_RDONLY);
  return File(file.fd, std::move(path), file.size, file.identity);
}

File File::OpenListedIn(const Folder& folder, const std::string& name, std::string path,
                        std::int64_t listedSize) {
  // Not through a link: the listing saw the file itself. A FIFO put in its
  // place opens without waiting and reads nothing, which has the reader
  // measure it again and refuse it; a folder fails to read: an error, never a
  // hang.
  const int fd = ::openat(folder.fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowFileError(CannotOpenFileText, path, errno);
  return File(fd, std::move(path), listedSize);
}

File File::CreateNew(const std::string& path) {
  const Opened file = OpenRegular(AT_FDCWD, path.c_str(), path, O_WRONLY | O_CREAT | O_EXCL);
  return File(file.fd, path, file.size, file.identity);
}

File File::CreateNewIn(const Folder& folder, const std::string& name, const std::string& path) {
  int fd = ::openat(folder.fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
  if (fd < 0) ThrowFileError(CannotCreateFileText, path, errno);
  return File(fd, path);
}

void File::Release(std::intptr_t handle) {
  ::close(static_cast<int>(handle));
}

std::int64_t File::Size() const {
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) Fail("Не удалось узнать размер файла", errno);
  // A file opened on the strength of a listing's look may have been replaced
  // by something else since; its size would say nothing.
  if (!S_ISREG(st.st_mode)) ThrowFileError(CannotOpenFileText, path_, NotRegularFileReason);
  return st.st_size;
}

void File::Seek(std::int64_t offset) {
  if (::lseek(static_cast<int>(handle_), offset, SEEK_SET) < 0) {
    Fail("Ошибка позиционирования в файле", errno);
  }
}

std::int64_t File::Position() const {
  const off_t at = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
  if (at < 0) Fail("Ошибка позиционирования в файле", errno);
  return at;
}

namespace {

// Reads until n bytes are in or the file ends; `call(at, want, done)` is one
// system read of up to `want` bytes into `at`, `done` bytes in.
template <typename Call>
std::size_t ReadUntilEnd(const File& file, void* data, std::size_t n, Call call) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = call(bytes + done, n - done, done);
    if (got < 0) {
      if (errno == EINTR) continue;
      file.Fail(ReadFailedText, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace

std::size_t File::ReadSome(void* data, std::size_t n) {
  const int fd = static_cast<int>(handle_);
  return ReadUntilEnd(*this, data, n, [fd](char* at, std::size_t want, std::size_t) {
    return ::read(fd, at, want);
  });
}

std::size_t File::ReadOnce(void* data, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), data, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) Fail(ReadFailedText, errno);
  }
}

std::size_t File::ReadSomeAt(void* data, std::size_t n, std::int64_t offset) {
  const int fd = static_cast<int>(handle_);
  return ReadUntilEnd(*this, data, n, [fd, offset](char* at, std::size_t want, std::size_t done) {
    return ::pread(fd, at, want, offset + static_cast<std::int64_t>(done));
  });
}

void File::WriteAll(const void* data, std::size_t n) {
  const auto* bytes = static_cast<const char*>(data);
  const auto total = static_cast<std::int64_t>(n);
  while (n > 0) {
    ssize_t put = ::write(static_cast<int>(handle_), bytes, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail(WriteFailedText, errno);
    }
    if (put == 0) Fail(WriteFailedText, ENOSPC);
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
  Wrote(total);
}

namespace {

// FUSE file systems (NTFS and some exFAT sticks are mounted so) take the data
// at once and leave the kernel nothing to write back: asking it to start a
// write-out there does nothing.
bool KernelWritesBack(int fd) {
  struct statfs fs {};
  return ::fstatfs(fd, &fs) != 0 || fs.f_type != FUSE_SUPER_MAGIC;
}

// A wait for the window before that is over this soon leaves the device idle
// too often; one this long means a stop would wait long too.
constexpr auto kDeviceKeepsUp = std::chrono::milliseconds(50);
constexpr auto kDeviceLagsBehind = std::chrono::milliseconds(250);

// The answers of a kernel or a sandbox without the call.
bool NoSyncFileRange(int error) {
  return error == ENOSYS || error == EPERM;
}

// sync_file_range over [from, to), retried when a signal cuts in; 0 or the
// system's error code.
int SyncRange(int fd, std::int64_t from, std::int64_t to, unsigned flags) {
  while (::sync_file_range(fd, from, to - from, flags) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

void File::WriteBehind() {
  const int fd = static_cast<int>(handle_);
  WriteOut& out = writeOut_;
  if (out.kind == WriteOut::Unknown) {
    out.kind = KernelWritesBack(fd) ? WriteOut::Behind : WriteOut::FlushEach;
  }
  if (out.kind == WriteOut::Behind) {
    // The window just filled goes out; the oldest ones must be out before more
    // is written while the ones before it hold more than may be on its way.
    int error = SyncRange(fd, out.windowAt, out.written, SYNC_FILE_RANGE_WRITE);
    out.started[out.startedCount++] = out.windowAt;
    const auto start = std::chrono::steady_clock::now();
    bool waited = false;
    while (error == 0 && out.startedCount > 1 &&
           (out.windowAt - out.started[0] > out.mayBeOnItsWay ||
            out.startedCount == out.started.size())) {
      error = SyncRange(
          fd, out.started[0], out.started[1],
          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
      std::copy(out.started.begin() + 1, out.started.begin() + out.startedCount,
                out.started.begin());
      --out.startedCount;
      waited = true;
    }
    if (waited) {
      // How long the wait took tells how far the device is behind: one that
      // keeps up gets larger windows and more of them on their way, a slow
      // stick keeps one small one.
      const auto took = std::chrono::steady_clock::now() - start;
      if (took < kDeviceKeepsUp) {
        out.window = std::min(out.window * 2, LargestWriteBehindWindow);
        out.mayBeOnItsWay = std::min(out.mayBeOnItsWay * 2, MostOnItsWay);
      } else if (took > kDeviceLagsBehind) {
        out.window = std::max(out.window / 2, WriteBehindWindow);
        out.mayBeOnItsWay = std::max(out.mayBeOnItsWay / 2, WriteBehindWindow);
      }
    }
    if (NoSyncFileRange(error)) {
      out.kind = WriteOut::FlushEach;
    } else if (error != 0) {
      Fail(FlushFailedText, error);
    }
  }
  if (out.kind == WriteOut::FlushEach) Flush();
  out.windowAt = out.written;
}

void File::Flush() {
  // fdatasync also writes the size and whatever else reading the data back
  // needs; a file system that cannot flush a file (EINVAL) has nothing to wait for.
  if (::fdatasync(static_cast<int>(handle_)) != 0 && errno != EINVAL) Fail(FlushFailedText, errno);
}

void File::Close() {
  const auto fd = static_cast<int>(std::exchange(handle_, kNoHandle));
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) Fail(WriteFailedText, errno);
}

}  // namespace kolvex
