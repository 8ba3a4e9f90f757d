/*
 * Hashes stretches of bytes in up to two worker threads, or in the caller's when none runs. Hand
 * publishes a stretch and sets busy flags under the mutex; Run hashes it unlocked and clears its
 * flag, which Wait looks for.
 */
#include "core/DigestThread.h"

#include <algorithm>
#include <system_error>

namespace kolvex {

DigestThread::DigestThread() {
  if (std::thread::hardware_concurrency() < 2) return;
  try {
    for (std::size_t k = 0; k < threads_.size(); ++k) {
      threads_[k] = std::thread([this, k] { Run(k); });
      // Raised only after a thread has started, so the destructor joins just those that exist.
      running_ = k + 1;
    }
  } catch (const std::system_error&) {
    // Fewer threads hash what the missing ones would have.
  }
}

DigestThread::~DigestThread() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  handed_.notify_all();
  for (std::size_t k = 0; k < running_; ++k) threads_[k].join();
}

void DigestThread::Hash(std::size_t which, const char* data, std::size_t n) {
  for (std::size_t k = 0; k < into_.size(); ++k) {
    // With fewer than two threads, one call serves both digests.
    if (into_[k] != nullptr && (k == which || running_ < 2)) into_[k]->Update(data, n);
  }
}

void DigestThread::Run(std::size_t which) {
  std::unique_lock lock(mutex_);
  while (true) {
    handed_.wait(lock, [this, which] { return busy_[which] || quit_; });
    // Busy is looked at before quitting, so a stretch already handed on is still hashed.
    if (!busy_[which]) return;
    lock.unlock();
    Hash(which, data_, size_);
    lock.lock();
    busy_[which] = false;
    hashed_.notify_one();
  }
}

void DigestThread::Wait() {
  if (running_ == 0) return;
  std::unique_lock lock(mutex_);
  hashed_.wait(lock, [this] { return !busy_[0] && !busy_[1]; });
}

void DigestThread::Into(Sha256* first, Sha256* second) {
  Wait();
  into_ = {first, second};
}

void DigestThread::PassOver(std::int64_t n) {
  passOver_ += n;
}

void DigestThread::Hand(const char* data, std::size_t n) {
  // With 100 to pass over, two stretches of 60 lose 60 and 40 bytes, and 20 are hashed.
  const auto passed = static_cast<std::size_t>(std::min<std::int64_t>(passOver_, n));
  passOver_ -= static_cast<std::int64_t>(passed);
  data += passed;
  n -= passed;
  if (n == 0) return;
  if (running_ == 0) {
    Hash(0, data, n);
    return;
  }
  Wait();
  {
    std::lock_guard lock(mutex_);
    data_ = data;
    size_ = n;
    busy_[0] = true;
    // The second thread has work only with a second digest.
    busy_[1] = running_ == 2 && into_[1] != nullptr;
  }
  handed_.notify_all();
}

}  // namespace kolvex
