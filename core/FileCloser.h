#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/File.h"

namespace kolvex {

// Closes files just written on a thread of its own, a batch at a time: closing
// is a good part of what making a small file costs, and on two cores it then
// overlaps with making the next ones. A file that fails to close is reported,
// naming it, by a later hand-over or by Finish. Without a thread to spare, or
// with few descriptors left to hold the batches open, each file is closed as
// it is handed over.
class FileCloser {
 public:
  FileCloser() = default;
  // Closes whatever is still open, without a word: an error is on its way.
  ~FileCloser();
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

  void Close(File file);
  // Once every file handed over is closed; throws the first failure.
  void Finish();

 private:
  // Hands the batch in hand to the thread, once it is done with the last one.
  void HandOver();
  void Run();

  std::vector<File> batch_;    // the caller's
  std::vector<File> closing_;  // the thread's while busy_
  std::mutex mutex_;
  std::condition_variable handed_;  // the thread waits for a batch
  std::condition_variable closed_;  // the caller waits for the thread
  bool busy_ = false;
  bool quit_ = false;
  std::exception_ptr failure_;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace kolvex
