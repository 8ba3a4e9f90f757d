#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/EntryList.h"
#include "core/Folder.h"

namespace kolvex {

// The folders from an item down to the folder in hand, held open: the next
// folder a pack lists or reads from is mostly a neighbour of the last, so it
// is opened from the nearest folder held, with one open, not by its whole
// path. Links are followed, as they are by a whole path. Each folder is shared:
// whoever else still holds it (the listing's size looks) keeps it open after
// the chain has moved on.
class FolderChain {
 public:
  // `use`: what every folder is opened for.
  explicit FolderChain(FolderUse use) : use_(use) {}
  FolderChain(const FolderChain&) = delete;
  FolderChain& operator=(const FolderChain&) = delete;

  // The folder entry `index`; not open, with the system's reason, when it
  // cannot be opened.
  std::shared_ptr<const Folder> Open(const EntryList& list, std::uint64_t index);

 private:
  FolderUse use_;
  struct Held {
    std::uint64_t entry;
    std::shared_ptr<const Folder> folder;
  };
  std::vector<Held> held_;
  std::vector<std::uint64_t> way_;  // the entries from the folder up to its item, reused
};

}  // namespace kolvex
