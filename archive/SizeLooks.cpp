#include "archive/SizeLooks.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/Descriptors.h"
#include "core/Folder.h"

namespace kolvex {

namespace {

// Files handed over at once: a wake per folder would cost more than the looks
// of a folder's few files.
constexpr std::size_t kBatchFiles = 256;

// Folders held open for the thread at most, each a descriptor.
constexpr std::int64_t kMostHeld = 64;

// Descriptors kept free besides: the folders the listing holds on the way down
// to the one it lists, and a few the system may open meanwhile.
constexpr std::int64_t kKeptFree = static_cast<std::int64_t>(HeldFolderLevels) + 16;

}  // namespace

SizeLooks::~SizeLooks() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void SizeLooks::Look(const kolvex::Folder& folder, const std::vector<File>& files,
                     std::vector<Size>& found) {
  for (const File& file : files) {
    const PathLook look = folder.Look(file.name);
    found.push_back({file.entry, look.kind == PathLook::File ? look.size : -1});
  }
}

void SizeLooks::Look(const Batch& batch, std::vector<Size>& found) {
  for (const Folder& folder : batch) Look(*folder.open, folder.files, found);
}

bool SizeLooks::MayHold() {
  if (!mostFolders_) {
    mostFolders_ = static_cast<std::size_t>(
        std::clamp<std::int64_t>(DescriptorsLeft() - kKeptFree, 0, kMostHeld));
  }
  if (started_ && !thread_.joinable()) return false;
  std::lock_guard lock(mutex_);
  return waitingFolders_ + batch_.size() < *mostFolders_;
}

void SizeLooks::Hand(std::shared_ptr<const kolvex::Folder> folder, std::vector<File> files) {
  if (!MayHold()) {
    Look(*folder, files, foundHere_);
    return;
  }
  batchFiles_ += files.size();
  batch_.push_back({std::move(folder), std::move(files)});
  if (batchFiles_ < kBatchFiles) return;
  if (!started_) {
    started_ = true;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to spare: the lister looks at the files itself.
    }
  }
  Batch batch = std::exchange(batch_, {});
  batchFiles_ = 0;
  if (!thread_.joinable()) {
    Look(batch, foundHere_);
    return;
  }
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    waitingFolders_ += batch.size();
    waiting_.push_back(std::move(batch));
    wake = threadWaits_;
  }
  if (wake) handed_.notify_one();
}

void SizeLooks::Run() {
  try {
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(mutex_);
        threadWaits_ = true;
        handed_.wait(lock, [this] { return quit_ || finishing_ || !waiting_.empty(); });
        threadWaits_ = false;
        if (quit_ || waiting_.empty()) return;
        batch = std::move(waiting_.front());
        waiting_.pop_front();
      }
      Look(batch, found_);
      const std::size_t folders = batch.size();
      batch.clear();
      std::lock_guard lock(mutex_);
      waitingFolders_ -= folders;
    }
  } catch (...) {
    // Too little memory for the sizes: Finish reports it.
    std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
  }
}

std::vector<SizeLooks::Size> SizeLooks::Finish() {
  if (!thread_.joinable()) {
    Look(batch_, foundHere_);
    return std::move(foundHere_);
  }
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  handed_.notify_one();
  // The lister takes the batches from the back, its own last one first, while
  // the thread takes them from the front.
  Look(batch_, foundHere_);
  for (;;) {
    Batch batch;
    {
      std::lock_guard lock(mutex_);
      if (waiting_.empty() || failure_) break;
      batch = std::move(waiting_.back());
      waiting_.pop_back();
    }
    Look(batch, foundHere_);
  }
  thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  foundHere_.insert(foundHere_.end(), found_.begin(), found_.end());
  return std::move(foundHere_);
}

}  // namespace kolvex
