#include "archive/TargetFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kolvex {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw FileError(std::string(what) + " \"" + path + "\": " + std::strerror(error));
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The parts of a local path between "/", empty ones left out.
std::vector<std::string> PartsOf(std::string_view name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (end > start) parts.emplace_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

TargetFolder::TargetFolder(const std::string& path) : path_(path) {
  root_ = ::open(path.c_str(), kFolderFlags);
  if (root_ < 0) Fail(CannotOpenFolderText, path, errno);
}

TargetFolder::~TargetFolder() {
  CloseParent();
  ::close(root_);
}

void TargetFolder::CloseParent() {
  if (parent_ >= 0) ::close(parent_);
  parent_ = -1;
  parentName_.clear();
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
  if (parent_ >= 0 && parentName == parentName_) return parent_;
  CloseParent();
  int folder = root_;
  std::string reached = path_;
  for (const std::string& part : PartsOf(parentName)) {
    reached += "/" + part;
    int next = ::openat(folder, part.c_str(), kFolderFlags);
    const int error = errno;
    if (folder != root_) ::close(folder);
    if (next < 0) Fail(CannotOpenFolderText, reached, error);
    folder = next;
  }
  parent_ = folder;
  parentName_ = parentName;
  return parent_;
}

void TargetFolder::MakeFolder(std::string_view name) {
  std::string last;
  const int folder = FolderHolding(name, last);
  if (::mkdirat(folder, last.c_str(), 0777) != 0) {
    Fail(CannotMakeFolderText, path_ + "/" + std::string(name), errno);
  }
}

File TargetFolder::CreateFile(std::string_view name) {
  std::string last;
  const int folder = FolderHolding(name, last);
  return File::CreateNewIn(folder, last, path_ + "/" + std::string(name));
}

}  // namespace kolvex
