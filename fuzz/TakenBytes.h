#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kolvex::fuzz {

// A fuzz input read front to back: each take is the next n bytes, or fewer at
// the input's end.
class TakenBytes {
 public:
  explicit TakenBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }
  // The next byte; not at the end.
  std::uint8_t Byte() { return bytes_[at_++]; }

  std::string operator()(std::size_t n) {
    n = std::min(n, bytes_.size() - at_);
    std::string taken(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace kolvex::fuzz
