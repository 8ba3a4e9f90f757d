#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/BlockCopy.h"
#include "core/File.h"

namespace kolvex {

// Writes the bytes of small files just made, and closes them, on a thread of
// its own, a batch at a time: writing and closing are most of what making a
// small file costs, and on two cores they then overlap with making the next
// ones. The bytes wait in one half of the command's buffer while the other
// half's batch is written. A file that fails to be written or closed is
// reported, naming it, by a later hand-over or by Settle; every file handed
// over before that is still written and closed, so none is left empty for
// want of its turn. Without a thread to spare, or with few descriptors left to
// hold the batches open, each file is finished as it is handed over.
class FileFinisher {
 public:
  explicit FileFinisher(CopyBuffer& buffer) : buffer_(buffer) {}
  // Finishes what was handed over, without a word: an error is on its way.
  ~FileFinisher();
  FileFinisher(const FileFinisher&) = delete;
  FileFinisher& operator=(const FileFinisher&) = delete;

  // Writes `n` bytes of `data` (at most BlockSize; copied before it returns)
  // into `file`, flushes it when `flush`, and closes it.
  void Finish(File file, const char* data, std::size_t n, bool flush);
  // Closes `file`, written already.
  void Close(File file) { Finish(std::move(file), nullptr, 0, false); }
  // Once every file handed over is written and closed, the buffer being the
  // caller's again; throws the first failure.
  void Settle();

 private:
  struct Job {
    File file;
    std::size_t at;  // where its bytes are in the batch's half
    std::size_t n;
    bool flush;
  };

  void Start();
  // Hands the batch in hand to the thread, once it is done with the last one;
  // true when a file it finished failed.
  bool HandOver();
  void WaitIdle(std::unique_lock<std::mutex>& lock);
  void Run();
  // Writes the job's bytes from the half at `bytes`, flushes and closes its file.
  static void Do(Job& job, const char* bytes);

  CopyBuffer& buffer_;
  std::vector<Job> batch_;  // the caller's
  bool upper_ = false;      // the half the caller's batch is in
  std::size_t used_ = 0;
  std::vector<Job> writing_;  // the thread's while busy_
  const char* writingBytes_ = nullptr;
  std::mutex mutex_;
  std::condition_variable handed_;  // the thread waits for a batch
  std::condition_variable done_;    // the caller waits for the thread
  bool busy_ = false;
  bool quit_ = false;
  std::exception_ptr failure_;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace kolvex
