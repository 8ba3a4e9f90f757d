/*
 * Passes pieces to the writing thread through a single slot, writing_ and length_, that is full
 * while busy_ is set. Write waits for the slot to empty and fills it, Run writes it out through
 * Out and clears busy_, and Settle waits for the last piece. mutex_ guards busy_, quit_ and
 * failure_, while upper_ belongs to the calling side alone. Without a thread, Write calls Out
 * directly and a failure is thrown at once.
 */
#include "core/PieceWriter.h"

#include <system_error>

#include "core/DigestThread.h"

namespace kolvex {

PieceWriter::PieceWriter(File& target, CopyBuffer& buffer, bool onThread)
    : target_(target), buffer_(buffer) {
  if (!onThread) return;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to spare: each piece is written where it is gathered.
  }
}

PieceWriter::~PieceWriter() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    quit_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void PieceWriter::Out(const char* data, std::size_t n) {
  DigestThread* digests = buffer_.digests;
  if (digests == nullptr) {
    target_.WriteAll(data, n);
    return;
  }
  // Hashed while it is written.
  digests->Hand(data, n);
  try {
    target_.WriteAll(data, n);
  } catch (...) {
    // The digests may still be reading `data`, so even a failed write waits before the caller can
    // refill the buffer.
    digests->Wait();
    throw;
  }
  digests->Wait();
}

void PieceWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  written_.wait(lock, [this] { return !busy_; });
}

void PieceWriter::Write(std::size_t n) {
  if (!thread_.joinable()) {
    Out(Piece(), n);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    // failure_ stays set, as no further piece is accepted: each later Write or Settle throws it
    // again.
    if (failure_) std::rethrow_exception(failure_);
    writing_ = Piece();
    length_ = n;
    busy_ = true;
  }
  handed_.notify_one();
  // Flipped after the hand-over, so Piece() now gives the half the thread is not reading.
  upper_ = !upper_;
}

void PieceWriter::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      handed_.wait(lock, [this] { return busy_ || quit_; });
      // Tests busy_, not quit_, so a piece already handed over is still written before the thread
      // ends.
      if (!busy_) return;
    }
    std::exception_ptr failure;
    try {
      // Read without the lock: the slot does not change while busy_ is set.
      Out(writing_, length_);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      failure_ = failure;
      busy_ = false;
    }
    written_.notify_one();
  }
}

void PieceWriter::Settle() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  WaitIdle(lock);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kolvex
