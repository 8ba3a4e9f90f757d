#include "core/DigestThread.h"

#include <algorithm>
#include <system_error>

namespace kolvex {

DigestThread::DigestThread() {
  if (std::thread::hardware_concurrency() < 2) return;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // Hashed in the caller's thread instead.
  }
}

DigestThread::~DigestThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void DigestThread::Hash(const char* data, std::size_t n) {
  for (Sha256* digest : into_) {
    if (digest != nullptr) digest->Update(data, n);
  }
}

void DigestThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    handed_.wait(lock, [this] { return busy_ || quit_; });
    if (!busy_) return;
    lock.unlock();
    Hash(data_, size_);
    lock.lock();
    busy_ = false;
    hashed_.notify_one();
  }
}

void DigestThread::Wait() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  hashed_.wait(lock, [this] { return !busy_; });
}

void DigestThread::Into(Sha256* first, Sha256* second) {
  Wait();
  into_ = {first, second};
}

void DigestThread::PassOver(std::int64_t n) {
  passOver_ += n;
}

void DigestThread::Hand(const char* data, std::size_t n) {
  const auto passed = static_cast<std::size_t>(std::min<std::int64_t>(passOver_, n));
  passOver_ -= static_cast<std::int64_t>(passed);
  data += passed;
  n -= passed;
  if (n == 0) return;
  if (!thread_.joinable()) {
    Hash(data, n);
    return;
  }
  Wait();
  {
    std::lock_guard lock(mutex_);
    data_ = data;
    size_ = n;
    busy_ = true;
  }
  handed_.notify_one();
}

}  // namespace kolvex
