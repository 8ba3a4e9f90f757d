#include "archive/TargetFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace kolvex {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw FileError(std::string(what) + " \"" + path + "\": " + std::strerror(error));
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Levels of folders held open below the target folder.
constexpr std::size_t kHeldLevels = 32;

}  // namespace

TargetFolder::TargetFolder(const std::string& path) : path_(path) {
  root_ = ::open(path.c_str(), kFolderFlags);
  if (root_ < 0) Fail(CannotOpenFolderText, path, errno);
}

TargetFolder::~TargetFolder() {
  CloseDeep();
  CloseFrom(0);
  ::close(root_);
}

void TargetFolder::CloseFrom(std::size_t depth) {
  while (held_.size() > depth) {
    ::close(held_.back().fd);
    held_.pop_back();
  }
}

void TargetFolder::CloseDeep() {
  if (deep_ >= 0) ::close(deep_);
  deep_ = -1;
  deepName_.clear();
}

int TargetFolder::FolderHolding(std::string_view name, std::string& last) {
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    last = name;
    return root_;
  }
  last = name.substr(slash + 1);
  const std::string_view parentName = name.substr(0, slash);
  if (deep_ >= 0 && parentName == deepName_) return deep_;
  CloseDeep();
  int folder = root_;
  bool ownFolder = false;  // a folder below the held levels, to be closed when passed
  std::size_t depth = 0;
  // The path reached, for an error: the parts up to `end`, empty ones left out.
  const auto reached = [&](std::size_t end) {
    std::string path = path_;
    for (std::size_t start = 0; start < end;) {
      std::size_t stop = std::min(parentName.find('/', start), end);
      if (stop > start) path.append("/").append(parentName.substr(start, stop - start));
      start = stop + 1;
    }
    return path;
  };
  for (std::size_t start = 0; start < parentName.size();) {
    std::size_t end = parentName.find('/', start);
    if (end == std::string_view::npos) end = parentName.size();
    const std::string_view part = parentName.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (depth < held_.size() && held_[depth].name == part) {
      folder = held_[depth++].fd;
      continue;
    }
    const bool held = depth < kHeldLevels;
    if (held) CloseFrom(depth);
    const int next = ::openat(folder, std::string(part).c_str(), kFolderFlags);
    const int error = errno;
    if (ownFolder) ::close(folder);
    if (next < 0) Fail(CannotOpenFolderText, reached(end), error);
    folder = next;
    ownFolder = !held;
    if (held) held_.push_back({std::string(part), next});
    ++depth;
  }
  if (ownFolder) {
    deep_ = folder;
    deepName_ = parentName;
  }
  return folder;
}

void TargetFolder::MakeFolder(std::string_view name) {
  const int folder = FolderHolding(name, last_);
  if (::mkdirat(folder, last_.c_str(), 0777) != 0) {
    Fail(CannotMakeFolderText, path_ + "/" + std::string(name), errno);
  }
}

File TargetFolder::CreateFile(std::string_view name) {
  const int folder = FolderHolding(name, last_);
  return File::CreateNewIn(folder, last_, path_ + "/" + std::string(name));
}

}  // namespace kolvex
