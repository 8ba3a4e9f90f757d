/*
 * Keeps one libcrypto digest context for the object's whole life: the constructor creates and
 * begins it, Update feeds it, and Finish reads the result and begins it again for the next run.
 */
#include <openssl/evp.h>

#include <new>

#include "core/Sha256.h"

namespace kolvex {

struct Sha256::State {
  EVP_MD_CTX* context = nullptr;
  ~State() { EVP_MD_CTX_free(context); }
};

namespace {

void Begin(EVP_MD_CTX* context) {
  if (EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

}  // namespace

Sha256::Sha256() : state_(std::make_unique<State>()) {
  state_->context = EVP_MD_CTX_new();
  // state_ is already built, so this throw still frees it; freeing a null context does nothing.
  if (state_->context == nullptr) throw std::bad_alloc();
  Begin(state_->context);
}

// Defaulted here, where State is complete, as unique_ptr needs to delete it.
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&& other) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept = default;

void Sha256::Update(const void* data, std::size_t n) {
  // Only a context that was never begun can refuse bytes.
  EVP_DigestUpdate(state_->context, data, n);
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(state_->context, digest.data(), &length);
  // A finalised context takes no more bytes until it is initialised again.
  Begin(state_->context);
  return digest;
}

}  // namespace kolvex
