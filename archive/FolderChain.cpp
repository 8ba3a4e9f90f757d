#include "archive/FolderChain.h"

#include <string>

#include "core/Cp1251.h"

namespace kolvex {

const Folder& FolderChain::Open(const EntryList& list, std::uint64_t index) {
  way_.clear();
  for (std::uint64_t at = index;; at = list.entries[at].holder) {
    way_.push_back(at);
    if (list.entries[at].dropped) break;
  }
  deep_ = Folder();
  // A folder below the held levels is opened by its whole path.
  if (way_.size() > HeldFolderLevels) {
    deep_ = Folder::Open(list.Path(index), use_);
    return deep_;
  }
  std::size_t depth = 0;
  std::string own;
  for (auto it = way_.rbegin(); it != way_.rend(); ++it, ++depth) {
    if (depth < held_.size() && held_[depth].entry == *it) continue;
    held_.resize(depth);
    const PackEntry& entry = list.entries[*it];
    Folder folder;
    if (entry.dropped) {
      folder = Folder::Open(list.items[entry.holder], use_);
    } else {
      own.clear();
      AppendFromCp1251(own, list.OwnName(entry));
      folder = held_.back().folder.OpenIn(own, use_);
    }
    if (!folder.IsOpen()) {
      deep_ = std::move(folder);
      return deep_;
    }
    held_.push_back({*it, std::move(folder)});
  }
  // Folders held below this one stay: the next folder may be one of them.
  return held_[depth - 1].folder;
}

}  // namespace kolvex
