#include "core/FileCloser.h"

#include <system_error>
#include <utility>

#include "core/Descriptors.h"
#include "core/Folder.h"

namespace kolvex {

namespace {

// Files closed at a wake: one wake per file would cost more than the closing.
constexpr std::size_t kBatch = 32;

// Descriptors kept free besides the two batches: the folders a command holds
// on the way down to the file it makes, its own files, and a few the system
// may open meanwhile.
constexpr std::int64_t kKeptFree = static_cast<std::int64_t>(HeldFolderLevels) + 16;

}  // namespace

FileCloser::~FileCloser() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void FileCloser::Close(File file) {
  if (!started_) {
    started_ = true;
    if (DescriptorsLeft() - kKeptFree >= static_cast<std::int64_t>(2 * kBatch)) {
      try {
        thread_ = std::thread([this] { Run(); });
        batch_.reserve(kBatch);
        closing_.reserve(kBatch);
      } catch (const std::system_error&) {
        // No thread to spare: each file is closed here.
      }
    }
  }
  if (!thread_.joinable()) {
    file.Close();
    return;
  }
  batch_.push_back(std::move(file));
  if (batch_.size() >= kBatch) HandOver();
}

void FileCloser::HandOver() {
  {
    std::unique_lock lock(mutex_);
    closed_.wait(lock, [this] { return !busy_; });
    if (failure_) std::rethrow_exception(failure_);
    closing_.swap(batch_);
    busy_ = true;
  }
  handed_.notify_one();
  // The files the thread closed, their objects left behind: none is open.
  batch_.clear();
}

void FileCloser::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      handed_.wait(lock, [this] { return busy_ || quit_; });
      if (!busy_) return;
    }
    std::exception_ptr failure;
    for (File& file : closing_) {
      try {
        file.Close();
      } catch (...) {
        // The first failure is the one reported; the others close silently.
        if (!failure) failure = std::current_exception();
      }
    }
    {
      std::lock_guard lock(mutex_);
      if (failure && !failure_) failure_ = failure;
      busy_ = false;
    }
    closed_.notify_one();
  }
}

void FileCloser::Finish() {
  if (!thread_.joinable()) return;
  if (!batch_.empty()) HandOver();
  std::unique_lock lock(mutex_);
  closed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kolvex
