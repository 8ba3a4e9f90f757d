#include "archive/NameHashSet.h"

#include <functional>

namespace kolvex {

namespace {

// Mixes the bits so that the slot, taken from the low bits, depends on all of them.
std::uint64_t Mixed(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

bool NameHashSet::Add(std::uint64_t hash) {
  if (hash == 0) hash = 1;
  // At most 70% full, so that a look ends soon at a free slot.
  if (10 * (count_ + 1) > 7 * slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Mixed(hash) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == hash) return false;
    if (slots_[slot] == 0) {
      slots_[slot] = hash;
      ++count_;
      return true;
    }
  }
}

void NameHashSet::Grow() {
  std::vector<std::uint64_t> old(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint64_t hash : old) {
    if (hash == 0) continue;
    std::size_t slot = Mixed(hash) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = hash;
  }
}

std::uint64_t HashOfName(std::string_view name) {
  return std::hash<std::string_view>{}(name);
}

}  // namespace kolvex
