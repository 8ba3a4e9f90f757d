#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolvex {

// A set of 64-bit hashes of names, eight to sixteen bytes a name whatever its
// length: a restore of a million files remembers every file's name this way.
// Equal hashes only say that a name may have come before; whoever holds the
// names themselves decides.
class NameHashSet {
 public:
  // False when `hash` is in the set already.
  bool Add(std::uint64_t hash);

 private:
  void Grow();

  // Open addressing; 0 marks a free slot, so the hash 0 is kept as 1.
  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};

using NameHash = std::uint64_t (*)(std::string_view name);
std::uint64_t HashOfName(std::string_view name);

}  // namespace kolvex
