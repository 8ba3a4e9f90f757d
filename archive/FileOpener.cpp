#include "archive/FileOpener.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "archive/FolderChain.h"
#include "core/BlockCopy.h"
#include "core/Cp1251.h"
#include "core/Descriptors.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// Files waiting for the writer, at most: enough that neither side waits on
// the other at every file.
constexpr std::int64_t kWaiting = 64;

// Descriptors kept free besides the waiting files: the archive and its
// folder, the folders the opener holds on the way down to a file, and a few
// the system may open meanwhile.
constexpr std::int64_t kKeptFree = 16;

// Too few places to gain from a thread: the writer would wait at every file.
constexpr std::int64_t kFewest = 4;

}  // namespace

// The folder whose files are being opened: its path, and its descriptor once a
// file in it is opened, so that each file is found from its folder rather than
// from the root. A folder's entries come together.
class OpenedFolder {
 public:
  File OpenFile(const EntryList& list, const PackEntry& entry) {
    if (entry.dropped) return File::OpenRead(list.items[entry.holder]);
    if (!known_ || entry.holder != holder_) {
      known_ = true;
      holder_ = entry.holder;
      path_ = list.Path(holder_);
      folder_.reset();
    }
    own_.clear();
    AppendFromCp1251(own_, list.OwnName(entry));
    std::string path = JoinPath(path_, own_);
    if (folder_ == nullptr) {
      folder_ = chain_.Open(list, holder_);
      if (!folder_->IsOpen()) ThrowFileError(CannotOpenFileText, path, folder_->Error());
    }
    // A small file is read whole with one read that also shows its end, so the
    // listing's look is all it needs; a larger one is measured as it is opened.
    if (entry.listedItself && entry.listedSize <= BlockSize) {
      return File::OpenListedIn(*folder_, own_, std::move(path), entry.listedSize);
    }
    return File::OpenReadIn(*folder_, own_, std::move(path));
  }

 private:
  bool known_ = false;
  std::uint64_t holder_ = 0;
  std::string path_;
  std::string own_;
  FolderChain chain_{FolderUse::Reach};
  std::shared_ptr<const Folder> folder_;
};

FileOpener::FileOpener(const EntryList& list)
    : list_(list), folder_(std::make_unique<OpenedFolder>()) {
  const std::int64_t places = std::min(kWaiting, DescriptorsLeft() - kKeptFree);
  if (places < kFewest) return;
  ring_.resize(static_cast<std::size_t>(places));
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // The system has no thread to spare (too little memory or too many
    // threads): the pack goes on, a little slower.
    ring_.clear();
  }
}

FileOpener::~FileOpener() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  emptied_.notify_one();
  thread_.join();
}

File& FileOpener::OpenHere() {
  // The last file is closed first, so that only one is ever open.
  here_.reset();
  while (list_.entries[entry_].kind != EntryKind::File) ++entry_;
  here_ = folder_->OpenFile(list_, list_.entries[entry_++]);
  return *here_;
}

File& FileOpener::Next() {
  if (!thread_.joinable()) return OpenHere();
  std::size_t taken = 0;
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    inHand_ = false;
    writerWaits_ = true;
    filled_.wait(lock, [this] { return count_ > 0; });
    writerWaits_ = false;
    taken = first_;
    first_ = (first_ + 1) % ring_.size();
    --count_;
    inHand_ = true;
    // The opener, once it found no room, goes on when half the room is free:
    // it then opens many files at a wake.
    wake = openerWaits_ && Room() >= ring_.size() / 2;
  }
  if (wake) emptied_.notify_one();
  Opened& opened = ring_[taken];
  if (opened.failure) std::rethrow_exception(opened.failure);
  return *opened.file;
}

std::size_t FileOpener::Room() const {
  return ring_.size() - count_ - (inHand_ ? 1 : 0);
}

bool FileOpener::Put(Opened opened, bool last) {
  if (room_ == 0) {
    std::unique_lock lock(mutex_);
    openerWaits_ = true;
    emptied_.wait(lock, [this] { return quit_ || Room() > 0; });
    openerWaits_ = false;
    if (quit_) return false;
    room_ = Room();
  }
  // A free place, out of the writer's sight until it is counted: the file
  // that was there is closed here, without holding up the writer.
  ring_[next_] = std::move(opened);
  next_ = (next_ + 1) % ring_.size();
  --room_;
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (quit_) return false;
    ++count_;
    // A writer that ran out waits for a handful: one wake per file would cost
    // more than the opening.
    wake = writerWaits_ && (count_ >= ring_.size() / 4 || last);
  }
  if (wake) filled_.notify_one();
  return true;
}

void FileOpener::Run() {
  OpenedFolder& folder = *folder_;
  for (const PackEntry& entry : list_.entries) {
    if (entry.kind != EntryKind::File) continue;
    Opened opened;
    try {
      opened.file = folder.OpenFile(list_, entry);
    } catch (...) {
      opened.failure = std::current_exception();
    }
    // Nothing after a failure is wanted: the writer stops there.
    const bool failed = opened.failure != nullptr;
    if (!Put(std::move(opened), failed) || failed) return;
  }
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    wake = writerWaits_;
  }
  if (wake) filled_.notify_one();
}

}  // namespace kolvex
