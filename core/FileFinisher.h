#pragma once

#include <array>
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
// ones. The command's buffer is cut into a few slots, each holding one batch's
// bytes, so that several batches may wait for the thread: neither side then
// waits for the other at every batch (with two slots, one batch written while
// the next is made, a tree of 12,000 small files took 10 % longer and switched
// threads eight times as often). A file that fails to be written or
// closed is reported, naming it, by a later hand-over or by Settle; every file
// handed over before that is still written and closed, so none is left empty
// for want of its turn. Without a thread to spare, or with few descriptors
// left to hold the batches open, each file is finished as it is handed over.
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
  // Slots the buffer is cut into; fewer are used where few descriptors are left.
  static constexpr std::size_t kSlots = 4;

  struct Job {
    File file;
    std::size_t at;  // where its bytes are in its batch's slot
    std::size_t n;
    bool flush;
  };
  struct Batch {
    std::vector<Job> jobs;
    std::size_t used = 0;  // bytes of its slot
  };

  void Start();
  std::size_t SlotSize() const { return buffer_.Size() / kSlots; }
  char* Slot(std::size_t slot) { return buffer_.Data() + slot * SlotSize(); }
  // Hands the batch being filled to the thread, once a slot is free for the
  // next; true when a file it finished failed.
  bool HandOver();
  // Hands over the batch being filled, if any, and waits until the thread has
  // finished every batch handed over.
  void Drain();
  // Waits under `lock` until `ready` holds, the thread told to wake the caller
  // as it finishes each batch.
  template <class Ready>
  void WaitForThread(std::unique_lock<std::mutex>& lock, Ready ready) {
    callerWaits_ = true;
    freed_.wait(lock, ready);
    callerWaits_ = false;
  }
  void Run();
  // Writes the job's bytes from the slot at `bytes`, flushes and closes its file.
  static void Do(Job& job, const char* bytes);

  CopyBuffer& buffer_;
  std::size_t slots_ = 0;  // in use, with a thread
  std::array<Batch, kSlots> batches_;
  std::size_t filling_ = 0;  // the caller's slot
  // Under the lock: the batches handed over and not yet finished are the
  // `handed_` slots from `first_` on; the one being filled comes after them.
  std::mutex mutex_;
  std::condition_variable more_;   // the thread waits for batches
  std::condition_variable freed_;  // the caller waits for slots, or for every batch
  std::size_t first_ = 0;
  std::size_t handed_ = 0;
  bool threadWaits_ = false;
  bool callerWaits_ = false;
  bool quit_ = false;
  std::exception_ptr failure_;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace kolvex
