#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/Sha256.h"

namespace kolvex {

// Hashes the bytes a command moves on threads of its own, while the command
// reads and writes the next stretch into the other half of its buffer: with a
// second core the checksum then costs the copy next to nothing. Where a
// stretch goes into two digests (a part's and the whole file's), each has a
// thread, so that hashing twice takes no longer than once where there are the
// cores for it. One stretch is in hand at a time. On a single core, or where the
// system starts no thread, each stretch is hashed at once in the caller's
// thread; where it starts only one, that one hashes into both.
class DigestThread {
 public:
  DigestThread();
  // Waits for the stretch in hand and ends the threads.
  ~DigestThread();
  DigestThread(const DigestThread&) = delete;
  DigestThread& operator=(const DigestThread&) = delete;

  // The digests the stretches handed on from now on go into, each stretch into
  // both (the second may be null): a part's and the whole file's. Waits for
  // the stretch in hand first.
  void Into(Sha256* first, Sha256* second = nullptr);
  // The next `n` bytes handed on are passed over: they were hashed already.
  void PassOver(std::int64_t n);
  // Hands on `n` bytes at `data`, which must stay as they are until the next
  // Hand, Into or Wait returns.
  void Hand(const char* data, std::size_t n);
  // Returns once the stretch in hand is hashed.
  void Wait();

 private:
  void Run(std::size_t which);
  // What thread `which` hashes of a stretch; the caller's thread is "thread" 0
  // when none runs.
  void Hash(std::size_t which, const char* data, std::size_t n);

  std::array<Sha256*, 2> into_{};
  std::int64_t passOver_ = 0;
  std::mutex mutex_;
  std::condition_variable handed_;
  std::condition_variable hashed_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::array<bool, 2> busy_{};
  bool quit_ = false;
  std::size_t running_ = 0;
  std::array<std::thread, 2> threads_;  // last: they start once everything above exists
};

}  // namespace kolvex
