#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kolvex {

using Sha256Digest = std::array<std::uint8_t, 32>;

// A SHA-256 over bytes handed to it in turn, by the system's own tuned
// implementation: OpenSSL's libcrypto on Linux, which uses the processor's
// SHA instructions where there are any, and the system's CNG on Windows,
// which needs no library shipped beside the program. A system that cannot
// give one (memory) throws std::bad_alloc.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&& other) noexcept;
  Sha256& operator=(Sha256&& other) noexcept;
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t n);
  // The digest of everything handed in since it began; it begins anew then.
  Sha256Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kolvex
