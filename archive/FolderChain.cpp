#include "archive/FolderChain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/Cp1251.h"

namespace kolvex {

namespace {

// Levels of folders held open, so that a deep tree cannot use up the
// descriptors; a folder deeper down is opened by its whole path.
constexpr std::size_t kHeldLevels = 32;

}  // namespace

void FolderChain::CloseFrom(std::size_t depth) {
  while (held_.size() > depth) {
    ::close(held_.back().fd);
    held_.pop_back();
  }
}

int FolderChain::Open(const EntryList& list, std::uint64_t index) {
  const int flags = flags_ | O_DIRECTORY | O_CLOEXEC;
  way_.clear();
  for (std::uint64_t at = index;; at = list.entries[at].holder) {
    way_.push_back(at);
    if (list.entries[at].dropped) break;
  }
  CloseDeep();
  if (way_.size() > kHeldLevels) {
    deep_ = ::open(list.Path(index).c_str(), flags);
    return deep_;
  }
  std::size_t depth = 0;
  std::string own;
  for (auto it = way_.rbegin(); it != way_.rend(); ++it, ++depth) {
    if (depth < held_.size() && held_[depth].entry == *it) continue;
    CloseFrom(depth);
    const PackEntry& entry = list.entries[*it];
    int fd = -1;
    if (entry.dropped) {
      fd = ::open(list.items[entry.holder].c_str(), flags);
    } else {
      own.clear();
      AppendFromCp1251(own, list.OwnName(entry));
      fd = ::openat(held_.back().fd, own.c_str(), flags);
    }
    if (fd < 0) return -1;
    held_.push_back({*it, fd});
  }
  // Folders held below this one stay: the next folder may be one of them.
  return held_[depth - 1].fd;
}

void FolderChain::CloseDeep() {
  if (deep_ >= 0) ::close(deep_);
  deep_ = -1;
}

}  // namespace kolvex
