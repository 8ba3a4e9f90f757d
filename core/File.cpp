#include "core/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kolvex {

namespace {

bool StatIs(const std::string& path, mode_t type) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

[[noreturn]] void Throw(const char* what, const std::string& path, int error) {
  throw FileError(std::string(what) + " \"" + path + "\": " + std::strerror(error));
}

}  // namespace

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
  if (::mkdir(path.c_str(), 0777) != 0) Throw(CannotMakeFolderText, path, errno);
}

void DeleteFileQuietly(const std::string& path) {
  ::unlink(path.c_str());
}

File File::Open(const std::string& path, int flags) {
  return OpenAt(AT_FDCWD, path.c_str(), path, flags);
}

File File::OpenAt(int folder, const char* name, std::string path, int flags) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO that appeared after
  // the existence test; such a file is then refused below. On the regular files
  // that are kept it has no effect, so it stays set.
  int fd = ::openat(folder, name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    const char* what = (flags & O_CREAT) ? CannotCreateFileText : CannotOpenFileText;
    Throw(what, path, errno);
  }
  File file(fd, std::move(path));
  struct stat st {};
  if (::fstat(fd, &st) != 0) file.Fail(CannotOpenFileText, errno);
  if (!S_ISREG(st.st_mode)) file.Fail(CannotOpenFileText, EINVAL);
  file.sizeAtOpen_ = st.st_size;
  file.identityAtOpen_ = {static_cast<std::uint64_t>(st.st_dev),
                          static_cast<std::uint64_t>(st.st_ino)};
  return file;
}

File File::OpenRead(const std::string& path) {
  return Open(path, O_RDONLY);
}

File File::OpenReadIn(int folder, const std::string& name, std::string path) {
  return OpenAt(folder, name.c_str(), std::move(path), O_RDONLY);
}

File File::Create(const std::string& path) {
  return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
}

File File::CreateNew(const std::string& path) {
  return Open(path, O_WRONLY | O_CREAT | O_EXCL);
}

File File::CreateNewIn(int folder, const std::string& name, const std::string& path) {
  int fd =
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) Throw(CannotCreateFileText, path, errno);
  return File(fd, path);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      sizeAtOpen_(other.sizeAtOpen_),
      identityAtOpen_(other.identityAtOpen_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    sizeAtOpen_ = other.sizeAtOpen_;
    identityAtOpen_ = other.identityAtOpen_;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

void File::Fail(const char* what, int error) const {
  Throw(what, path_, error);
}

void File::FailShort() const {
  throw FileError("Файл \"" + path_ + "\" короче, чем ожидалось: он изменился во время работы");
}

std::int64_t File::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("Не удалось узнать размер файла", errno);
  return st.st_size;
}

void File::Seek(std::int64_t offset) {
  if (::lseek(fd_, offset, SEEK_SET) < 0) Fail("Ошибка позиционирования в файле", errno);
}

std::size_t File::ReadSome(void* data, std::size_t n) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::read(fd_, bytes + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(ReadFailedText, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t File::ReadSomeAt(void* data, std::size_t n, std::int64_t offset) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, bytes + done, n - done, offset + static_cast<std::int64_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(ReadFailedText, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void File::ReadExact(void* data, std::size_t n) {
  if (ReadSome(data, n) != n) {
    FailShort();
  }
}

void File::WriteAll(const void* data, std::size_t n) {
  const auto* bytes = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t put = ::write(fd_, bytes, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail(WriteFailedText, errno);
    }
    if (put == 0) Fail(WriteFailedText, ENOSPC);
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
}

void File::Close() {
  int fd = std::exchange(fd_, -1);
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) Fail(WriteFailedText, errno);
}

}  // namespace kolvex
