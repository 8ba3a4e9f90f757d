#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

#include "core/BlockCopy.h"
#include "core/File.h"

namespace kolvex {

// Writes pieces gathered in the command's buffer to one file, on a thread of
// its own where the caller asks for one: while one half of the buffer is
// written (and handed to the buffer's digests, when it has them), the next
// piece is gathered in the other. For a command that gathers many small
// things, writing is as much work again as gathering, and with a core to spare
// the two then overlap. A write that fails is reported by the next hand-over
// or by Settle. Without a thread (not asked for, or none to spare), each piece
// is written as it is handed over, from the whole buffer.
class PieceWriter {
 public:
  PieceWriter(File& target, CopyBuffer& buffer, bool onThread);
  // Waits for the piece being written, without a word: an error is on its way.
  ~PieceWriter();
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Where the next piece is gathered, and how long it may be: a half of the
  // buffer, or without a thread the whole of it.
  char* Piece() { return buffer_.Half(upper_); }
  std::size_t Room() const { return thread_.joinable() ? buffer_.Size() / 2 : buffer_.Size(); }
  // Writes the piece's first `n` bytes; Piece() may be elsewhere after it.
  void Write(std::size_t n);
  // Once every piece is written and hashed, the buffer being the caller's
  // again; throws a failure to write.
  void Settle();

 private:
  // Writes `n` bytes at `data` and has them hashed.
  void Out(const char* data, std::size_t n);
  void WaitIdle(std::unique_lock<std::mutex>& lock);
  void Run();

  File& target_;
  CopyBuffer& buffer_;
  bool upper_ = false;  // the half the next piece is gathered in
  std::mutex mutex_;
  std::condition_variable handed_;   // the thread waits for a piece
  std::condition_variable written_;  // the caller waits for the thread
  const char* writing_ = nullptr;
  std::size_t length_ = 0;
  bool busy_ = false;
  bool quit_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace kolvex
