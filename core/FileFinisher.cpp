#include "core/FileFinisher.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/Descriptors.h"
#include "core/Folder.h"

namespace kolvex {

namespace {

// Files in a batch at most: larger batches measured slower on a tree of the
// smallest files, the thread then waiting longer for its first.
constexpr std::size_t kBatch = 16;

// Descriptors kept free besides the batches: the folders a command holds on
// the way down to the file it makes, its own files, and a few the system may
// open meanwhile.
constexpr std::int64_t kKeptFree = static_cast<std::int64_t>(HeldFolderLevels) + 16;

}  // namespace

FileFinisher::~FileFinisher() {
  if (!thread_.joinable()) return;
  try {
    Drain();
  } catch (...) {
    // Too little memory to wait: the thread finishes what it has before it ends.
  }
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  more_.notify_one();
  thread_.join();
}

void FileFinisher::Start() {
  started_ = true;
  // Every file of every slot's batch may be open at once.
  const std::int64_t slots = (DescriptorsLeft() - kKeptFree) / static_cast<std::int64_t>(kBatch);
  if (slots < 2) return;
  slots_ = std::min(kSlots, static_cast<std::size_t>(slots));
  try {
    for (Batch& batch : batches_) batch.jobs.reserve(kBatch);
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to spare: each file is finished here.
  }
}

void FileFinisher::Do(Job& job, const char* bytes) {
  if (job.n > 0) job.file.WriteAll(bytes + job.at, job.n);
  if (job.flush) job.file.Flush();
  job.file.Close();
}

void FileFinisher::Finish(File file, const char* data, std::size_t n, bool flush) {
  if (!started_) Start();
  if (!thread_.joinable()) {
    Job here{std::move(file), 0, n, flush};
    Do(here, data);
    return;
  }
  Batch* batch = &batches_[filling_];
  bool failed = false;
  if (batch->jobs.size() >= kBatch || batch->used + n > SlotSize()) {
    failed = HandOver();
    batch = &batches_[filling_];
  }
  if (n > 0) std::memcpy(Slot(filling_) + batch->used, data, n);
  batch->jobs.push_back({std::move(file), batch->used, n, flush});
  batch->used += n;
  // This file too is written before the failure is reported.
  if (failed) Settle();
}

bool FileFinisher::HandOver() {
  bool failed = false;
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    // The slot after the one handed over must be free to fill.
    WaitForThread(lock, [this] { return handed_ + 1 < slots_; });
    ++handed_;
    failed = failure_ != nullptr;
    wake = threadWaits_;
  }
  if (wake) more_.notify_one();
  filling_ = (filling_ + 1) % slots_;
  // The files the thread finished there, their objects left behind.
  batches_[filling_].jobs.clear();
  batches_[filling_].used = 0;
  return failed;
}

void FileFinisher::Drain() {
  if (!batches_[filling_].jobs.empty()) HandOver();
  std::unique_lock lock(mutex_);
  WaitForThread(lock, [this] { return handed_ == 0; });
}

void FileFinisher::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    threadWaits_ = true;
    more_.wait(lock, [this] { return quit_ || handed_ > 0; });
    threadWaits_ = false;
    // Every batch handed over is finished before the thread ends.
    if (handed_ == 0) return;
    while (handed_ > 0) {
      Batch& batch = batches_[first_];
      const char* bytes = Slot(first_);
      lock.unlock();
      std::exception_ptr failure;
      for (Job& job : batch.jobs) {
        try {
          Do(job, bytes);
        } catch (...) {
          // The first failure is the one reported; the other files are
          // finished all the same, and a file that failed is closed as it is
          // dropped.
          if (!failure) failure = std::current_exception();
        }
      }
      lock.lock();
      if (failure && !failure_) failure_ = failure;
      first_ = (first_ + 1) % slots_;
      --handed_;
      if (callerWaits_) freed_.notify_one();
    }
  }
}

void FileFinisher::Settle() {
  if (!thread_.joinable()) return;
  Drain();
  std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kolvex
