/*
 * Runs each digest on a CNG hash object made from one provider handle shared by the program.
 * Update feeds the object in pieces, and Finish reads the digest, destroys the object and creates
 * a fresh one, as a finished one cannot be reused.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <limits>
#include <new>

#include "core/Sha256.h"

namespace kolvex {

namespace {

// The system's SHA-256, opened once for the whole program.
BCRYPT_ALG_HANDLE Algorithm() {
  // Initialised once, even with several threads calling. A failed open is kept as null, so every
  // later call throws too.
  static const BCRYPT_ALG_HANDLE algorithm = [] {
    BCRYPT_ALG_HANDLE handle = nullptr;
    if (BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
      handle = nullptr;
    }
    return handle;
  }();
  if (algorithm == nullptr) throw std::bad_alloc();
  return algorithm;
}

BCRYPT_HASH_HANDLE Begin() {
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCryptCreateHash(Algorithm(), &hash, nullptr, 0, nullptr, 0, 0) != 0) throw std::bad_alloc();
  return hash;
}

}  // namespace

struct Sha256::State {
  BCRYPT_HASH_HANDLE hash = nullptr;
  ~State() {
    if (hash != nullptr) BCryptDestroyHash(hash);
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  state_->hash = Begin();
}

Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&& other) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept = default;

void Sha256::Update(const void* data, std::size_t n) {
  // The call's parameter is not const, though it only reads the bytes.
  auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
  // The call takes a 32-bit length.
  constexpr std::size_t kLargest = std::numeric_limits<ULONG>::max() / 2;
  // 5000000000 bytes go in as 2147483647, 2147483647 and 705032706; for no bytes the call is not
  // made.
  while (n > 0) {
    const std::size_t piece = n < kLargest ? n : kLargest;
    BCryptHashData(state_->hash, bytes, static_cast<ULONG>(piece), 0);
    bytes += piece;
    n -= piece;
  }
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  BCryptDestroyHash(state_->hash);
  // Cleared before Begin, which may throw: ~State would otherwise destroy the same handle twice.
  state_->hash = nullptr;
  state_->hash = Begin();
  return digest;
}

}  // namespace kolvex
