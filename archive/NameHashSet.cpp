#include "archive/NameHashSet.h"

#include <random>

namespace kolvex {

namespace {

// Mixes the bits so that the slot, taken from the low bits, depends on all of them.
std::uint64_t Mixed(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

struct Key {
  std::uint64_t k0;
  std::uint64_t k1;
};

// Drawn once a run, from the system's source of randomness.
const Key& RunKey() {
  static const Key key = [] {
    std::random_device device;
    auto word = [&device] {
      return static_cast<std::uint64_t>(device()) << 32 | static_cast<std::uint64_t>(device());
    };
    return Key{word(), word()};
  }();
  return key;
}

constexpr std::uint64_t Rotated(std::uint64_t x, int bits) {
  return x << bits | x >> (64 - bits);
}

// SipHash-1-3: a keyed hash whose outputs cannot be steered without the key.
class SipHash {
 public:
  explicit SipHash(const Key& key)
      : v0_(key.k0 ^ 0x736F6D6570736575ULL),
        v1_(key.k1 ^ 0x646F72616E646F6DULL),
        v2_(key.k0 ^ 0x6C7967656E657261ULL),
        v3_(key.k1 ^ 0x7465646279746573ULL) {}

  std::uint64_t Of(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) Take(Word(bytes.substr(at, 8)));
    Take(static_cast<std::uint64_t>(bytes.size()) << 56 | Word(bytes.substr(at)));
    v2_ ^= 0xFF;
    Round();
    Round();
    Round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

 private:
  // Up to eight bytes, the first lowest.
  static std::uint64_t Word(std::string_view bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return word;
  }

  void Take(std::uint64_t word) {
    v3_ ^= word;
    Round();
    v0_ ^= word;
  }

  void Round() {
    v0_ += v1_;
    v1_ = Rotated(v1_, 13) ^ v0_;
    v0_ = Rotated(v0_, 32);
    v2_ += v3_;
    v3_ = Rotated(v3_, 16) ^ v2_;
    v0_ += v3_;
    v3_ = Rotated(v3_, 21) ^ v0_;
    v2_ += v1_;
    v1_ = Rotated(v1_, 17) ^ v2_;
    v2_ = Rotated(v2_, 32);
  }

  std::uint64_t v0_, v1_, v2_, v3_;
};

}  // namespace

std::uint64_t HashOfName(std::string_view name) {
  return SipHash(RunKey()).Of(name);
}

bool NameHashSet::Add(std::string_view name) {
  const std::uint64_t hash = hash_(name);
  // At most 70% full, so that a look ends soon at a free slot.
  if (10 * (count_ + 1) > 7 * slots_.size()) Grow();
  Slot& at = slots_[SlotOf(name, hash)];
  if (at.used) return false;
  at = Slot{hash, names_.size(), static_cast<std::uint32_t>(name.size()), true};
  names_.append(name);
  ++count_;
  return true;
}

bool NameHashSet::Contains(std::string_view name) const {
  return !slots_.empty() && slots_[SlotOf(name, hash_(name))].used;
}

std::size_t NameHashSet::SlotOf(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Mixed(hash) & mask;; slot = (slot + 1) & mask) {
    const Slot& at = slots_[slot];
    if (!at.used ||
        (at.hash == hash && std::string_view(names_).substr(at.start, at.length) == name)) {
      return slot;
    }
  }
}

void NameHashSet::Grow() {
  // Small at first, so that a short list's names take little room; doubling,
  // a long list's are moved about once each in all.
  std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& kept : old) {
    if (!kept.used) continue;
    std::size_t slot = Mixed(kept.hash) & mask;
    while (slots_[slot].used) slot = (slot + 1) & mask;
    slots_[slot] = kept;
  }
}

}  // namespace kolvex
