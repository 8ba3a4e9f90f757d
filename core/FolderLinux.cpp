#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>
#include <utility>

#include "core/Folder.h"

namespace kolvex {

const std::size_t LongestPath = PATH_MAX;

namespace {

PathLook LookFrom(int folder, const char* name) {
  struct stat st {};
  if (::fstatat(folder, name, &st, 0) != 0) {
    return {errno == ENAMETOOLONG ? PathLook::TooLong : PathLook::Nothing};
  }
  if (S_ISREG(st.st_mode)) return {PathLook::File, {}, st.st_size};
  if (S_ISDIR(st.st_mode)) {
    return {PathLook::Folder,
            {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}};
  }
  return {PathLook::Other};
}

int FlagsFor(FolderUse use) {
  switch (use) {
    case FolderUse::List:
      return O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    case FolderUse::Reach:
      return O_PATH | O_DIRECTORY | O_CLOEXEC;
    case FolderUse::ReachNoFollow:
      return O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  }
  return 0;
}

ListedKind KindOf(unsigned char type) {
  switch (type) {
    case DT_REG:
      return ListedKind::File;
    case DT_DIR:
      return ListedKind::Folder;
    case DT_LNK:
      return ListedKind::Link;
    case DT_UNKNOWN:
      return ListedKind::Unknown;
    default:
      return ListedKind::Other;
  }
}

}  // namespace

std::string FullPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const fs::path item(trimmed);
  const fs::path name = item.filename();
  std::error_code error;
  fs::path resolved;
  if (name.empty() || name == "." || name == "..") {
    // A folder named by "." or ".." has no name of its own but its real one.
    resolved = fs::canonical(item, error);
  } else {
    // The item keeps the name it was given (a link stays a link); the folder
    // holding it is resolved, so that ".." through a link means what the system
    // means by it, not what the text suggests.
    resolved = fs::canonical(item.has_parent_path() ? item.parent_path() : ".", error) / name;
  }
  // A path that does not exist is refused later; it only needs to read cleanly.
  if (error) resolved = fs::absolute(item, error).lexically_normal();
  std::string normal = resolved.string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal.empty() ? "/" : normal;
}

PathLook LookAt(const std::string& path) {
  return LookFrom(AT_FDCWD, path.c_str());
}

Folder Folder::Open(const std::string& path, FolderUse use) {
  Folder folder;
  folder.fd_ = ::open(path.c_str(), FlagsFor(use));
  if (folder.fd_ < 0) folder.error_ = errno;
  return folder;
}

Folder Folder::OpenIn(const std::string& name, FolderUse use) const {
  Folder folder;
  folder.fd_ = ::openat(fd_, name.c_str(), FlagsFor(use));
  if (folder.fd_ < 0) folder.error_ = errno;
  return folder;
}

Folder::Folder(Folder&& other) noexcept : error_(other.error_), fd_(std::exchange(other.fd_, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
  }
  return *this;
}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

bool Folder::IsOpen() const {
  return fd_ >= 0;
}

PathLook Folder::Look(const std::string& name) const {
  return LookFrom(fd_, name.c_str());
}

int Folder::MakeFolder(const std::string& name) const {
  return ::mkdirat(fd_, name.c_str(), 0777) == 0 ? 0 : errno;
}

FolderListing Folder::List() const {
  FolderListing listing;
  alignas(dirent64) char buffer[32768];
  for (;;) {
    const ssize_t got = ::getdents64(fd_, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      listing.error = errno;
      return listing;
    }
    if (got == 0) return listing;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") {
        listing.names.push_back({std::string(name), KindOf(entry->d_type)});
      }
    }
  }
}

namespace {

// A folder or a file system that cannot be flushed this way (EINVAL, or a FUSE
// file system without the call) has nothing waiting there.
bool NothingToFlush(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

}  // namespace

FolderOnDevice::FolderOnDevice(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  struct statfs fs {};
  oneByOne_ = fd_ >= 0 && ::fstatfs(fd_, &fs) == 0 && fs.f_type == FUSE_SUPER_MAGIC;
}

FolderOnDevice::~FolderOnDevice() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Flushes through `flush` (fsync, syncfs) on the folder held as `fd`.
void FlushFolder(int fd, const std::string& path, int (*flush)(int)) {
  if (fd < 0) {
    // A folder the user may write into but not list cannot be opened to be
    // flushed by itself: everything is.
    ::sync();
    return;
  }
  if (flush(fd) != 0 && !NothingToFlush(errno)) ThrowFileError(FolderFlushFailedText, path, errno);
}

}  // namespace

void FolderOnDevice::FlushNames() const {
  FlushFolder(fd_, path_, ::fsync);
}

void FolderOnDevice::FlushAll() const {
  FlushFolder(fd_, path_, ::syncfs);
}

}  // namespace kolvex
