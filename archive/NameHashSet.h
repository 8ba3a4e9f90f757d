#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

using NameHash = std::uint64_t (*)(std::string_view name);

// A 64-bit hash of a name under a key drawn afresh at every run: an archive
// cannot be made with names that share one hash, so that a set of them is
// looked up in a step or two whatever names it holds.
std::uint64_t HashOfName(std::string_view name);

// A set of names, which tells a name seen before. The names are kept here, one
// after the other, so that hashes that happen to be equal are told apart from
// memory: a restore never reads an archive twice for it.
class NameHashSet {
 public:
  // `hash` stands in for HashOfName only where a test needs hashes that are equal.
  explicit NameHashSet(NameHash hash = HashOfName) : hash_(hash) {}

  // False when `name` is in the set already.
  bool Add(std::string_view name);
  bool Contains(std::string_view name) const;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t start = 0;  // in names_
    std::uint32_t length = 0;
    bool used = false;
  };

  void Grow();
  // The slot that holds `name`, or the free one where it would go.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;

  NameHash hash_;
  std::vector<Slot> slots_;  // open addressing
  std::size_t count_ = 0;
  std::string names_;
};

}  // namespace kolvex
