#pragma once

#include <cstdint>
#include <vector>

#include "archive/EntryList.h"

namespace kolvex {

// The folders from an item down to the folder in hand, held open: the next
// folder a pack lists or reads from is mostly a neighbour of the last, so it
// is opened from the nearest folder held, with one open, not by its whole
// path. Links are followed, as they are by a whole path.
class FolderChain {
 public:
  // `flags`: what every folder is opened with, O_DIRECTORY and O_CLOEXEC added.
  explicit FolderChain(int flags) : flags_(flags) {}
  ~FolderChain() {
    CloseDeep();
    CloseFrom(0);
  }
  FolderChain(const FolderChain&) = delete;
  FolderChain& operator=(const FolderChain&) = delete;

  // The descriptor of the folder entry `index`, held by the chain; -1 with
  // errno set when it cannot be opened.
  int Open(const EntryList& list, std::uint64_t index);

 private:
  void CloseFrom(std::size_t depth);
  void CloseDeep();

  int flags_;
  struct Held {
    std::uint64_t entry;
    int fd;
  };
  std::vector<Held> held_;
  std::vector<std::uint64_t> way_;  // the entries from the folder up to its item, reused
  int deep_ = -1;                   // a folder below the held levels
};

}  // namespace kolvex
