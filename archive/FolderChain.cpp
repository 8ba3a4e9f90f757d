#include "archive/FolderChain.h"

#include <string>

#include "core/Cp1251.h"

namespace kolvex {

std::shared_ptr<const Folder> FolderChain::Open(const EntryList& list, std::uint64_t index) {
  way_.clear();
  for (std::uint64_t at = index;; at = list.entries[at].holder) {
    way_.push_back(at);
    if (list.entries[at].dropped) break;
  }
  // A folder below the held levels is opened by its whole path.
  if (way_.size() > HeldFolderLevels) {
    return std::make_shared<const Folder>(Folder::Open(list.Path(index), use_));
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
      folder = held_.back().folder->OpenIn(own, use_);
    }
    auto shared = std::make_shared<const Folder>(std::move(folder));
    if (!shared->IsOpen()) return shared;
    held_.push_back({*it, std::move(shared)});
  }
  // Folders held below this one stay: the next folder may be one of them.
  return held_[depth - 1].folder;
}

}  // namespace kolvex
