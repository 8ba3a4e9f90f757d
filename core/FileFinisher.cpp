#include "core/FileFinisher.h"

#include <cstring>
#include <system_error>
#include <utility>

#include "core/Descriptors.h"
#include "core/Folder.h"

namespace kolvex {

namespace {

// Files handed over at once: one wake per file would cost more than the work,
// and larger batches measured slower on a tree of the smallest files.
constexpr std::size_t kBatch = 16;

// Descriptors kept free besides the two batches: the folders a command holds
// on the way down to the file it makes, its own files, and a few the system
// may open meanwhile.
constexpr std::int64_t kKeptFree = static_cast<std::int64_t>(HeldFolderLevels) + 16;

}  // namespace

FileFinisher::~FileFinisher() {
  if (!thread_.joinable()) return;
  try {
    if (!batch_.empty()) HandOver();
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
  } catch (...) {
    // Too little memory to wait: the files are closed as they are dropped.
  }
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void FileFinisher::Start() {
  started_ = true;
  if (DescriptorsLeft() - kKeptFree < static_cast<std::int64_t>(2 * kBatch)) return;
  try {
    batch_.reserve(kBatch);
    writing_.reserve(kBatch);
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
  const bool failed = (batch_.size() >= kBatch || used_ + n > buffer_.Size() / 2) && HandOver();
  if (n > 0) std::memcpy(buffer_.Half(upper_) + used_, data, n);
  batch_.push_back({std::move(file), used_, n, flush});
  used_ += n;
  // This file too is written before the failure is reported.
  if (failed) Settle();
}

void FileFinisher::WaitIdle(std::unique_lock<std::mutex>& lock) {
  done_.wait(lock, [this] { return !busy_; });
}

bool FileFinisher::HandOver() {
  bool failed = false;
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    writing_.swap(batch_);
    writingBytes_ = buffer_.Half(upper_);
    busy_ = true;
    failed = failure_ != nullptr;
  }
  handed_.notify_one();
  // The files the thread finished, their objects left behind.
  batch_.clear();
  upper_ = !upper_;
  used_ = 0;
  return failed;
}

void FileFinisher::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      handed_.wait(lock, [this] { return busy_ || quit_; });
      if (!busy_) return;
    }
    std::exception_ptr failure;
    for (Job& job : writing_) {
      try {
        Do(job, writingBytes_);
      } catch (...) {
        // The first failure is the one reported; the other files are finished
        // all the same, and a file that failed is closed as it is dropped.
        if (!failure) failure = std::current_exception();
      }
    }
    {
      std::lock_guard lock(mutex_);
      if (failure && !failure_) failure_ = failure;
      busy_ = false;
    }
    done_.notify_one();
  }
}

void FileFinisher::Settle() {
  if (!thread_.joinable()) return;
  if (!batch_.empty()) HandOver();
  std::unique_lock lock(mutex_);
  WaitIdle(lock);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kolvex
